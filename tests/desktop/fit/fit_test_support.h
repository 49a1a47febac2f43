// Fixtures shared by the fit's tests: a view that records what a run shows,
// and files of raw measurements in a temporary directory.
#ifndef VEXOR_FIT_TEST_SUPPORT_H
#define VEXOR_FIT_TEST_SUPPORT_H

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calibration_fit.h"

class RecordingView : public CalibrationView {
public:
   void ShowResult(int write, const std::string &text) override
   {
      writes.push_back(write);
      texts.push_back(text);
   }
   void ShowMessage(const std::string &text) override { messages.push_back(text); }

   std::vector<int> writes;
   std::vector<std::string> texts;
   std::vector<std::string> messages;
};

class TempDir {
public:
   TempDir()
   {
      std::string pattern = (std::filesystem::temp_directory_path() / "vexor-fit-XXXXXX").string();
      m_path = mkdtemp(pattern.data());
   }
   ~TempDir() { std::filesystem::remove_all(m_path); }

   // Writes contents byte for byte to a file in the directory; returns its path.
   std::string Write(const std::string &name, const std::string &contents) const
   {
      const std::string path = (m_path / name).string();
      std::ofstream(path, std::ios::binary) << contents;
      return path;
   }
   std::string Path(const std::string &name) const { return (m_path / name).string(); }

private:
   std::filesystem::path m_path;
};

#endif
