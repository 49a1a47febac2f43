// vexorfit <field-norm-text> <path>: runs the Calibrate command of the
// desktop program without its window and prints the 21 result texts in the
// order the dialog shows them (b, then A and A^-1 by columns), one per line.
// A run that ends with a message prints it on standard error, exit status 1.
#include <stdio.h>

#include <string>
#include <vector>

#include "calibration_fit.h"

namespace {

class CollectingView : public CalibrationView {
public:
   void ShowResult(int write, const std::string &text) override { m_texts.at(write) = text; }
   void ShowMessage(const std::string &text) override { m_message = text; }

   std::vector<std::string> m_texts = std::vector<std::string>(21);
   std::string m_message;
};

}  // namespace

int main(int argc, char **argv)
{
   if (argc != 3) {
      fputs("usage: vexorfit <field-norm> <raw-measurement-file>\n", stderr);
      return 2;
   }
   CalibrationWorkArrays arrays;
   CollectingView view;
   RunCalibration(arrays, argv[1], argv[2], view);
   arrays.ReleaseWorkArrays();
   if (!view.m_message.empty()) {
      fprintf(stderr, "%s\n", view.m_message.c_str());
      return 1;
   }
   for (const std::string &text : view.m_texts) printf("%s\n", text.c_str());
   if (fflush(stdout) != 0 || ferror(stdout)) {
      fputs("vexorfit: cannot write to standard output\n", stderr);
      return 1;
   }
   return 0;
}
