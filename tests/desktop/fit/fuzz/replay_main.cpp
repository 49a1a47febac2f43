// Without libFuzzer, the fuzz target replays the inputs named on the command
// line: files, or folders whose files are taken in name order. A fault aborts
// as it would under libFuzzer; finding no input fails too, since a wrong path
// would otherwise pass without testing anything.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path &argument)
{
   if (!std::filesystem::is_directory(argument)) return {argument};
   std::vector<std::filesystem::path> files;
   for (const auto &entry : std::filesystem::directory_iterator(argument))
      if (entry.is_regular_file()) files.push_back(entry.path());
   std::sort(files.begin(), files.end());
   return files;
}

}  // namespace

int main(int argc, char **argv)
{
   int replayed = 0;
   for (int arg = 1; arg < argc; arg++) {
      for (const auto &path : InputsOf(argv[arg])) {
         std::ifstream in(path, std::ios::binary);
         if (!in) {
            fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
         }
         const std::vector<uint8_t> input{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
         LLVMFuzzerTestOneInput(input.data(), input.size());
         replayed++;
      }
   }
   printf("replayed %d inputs\n", replayed);
   return replayed > 0 ? 0 : 1;
}
