#include "raw_file.h"

#include <sys/stat.h>

bool RawFile::Open(const std::string &path)
{
   Close();
   if (!m_buffer) m_buffer.reset(new char[kBufferSize]);
   FILE *file = fopen(path.c_str(), "re");
   if (file == nullptr) return false;
   // A directory is no raw-measurement file: refused here, it is reported as
   // a file that cannot be opened rather than as a read error later.
   struct stat info;
   if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
      fclose(file);
      return false;
   }
   m_file = file;
   m_pos = m_end = 0;
   return true;
}

bool RawFile::Refill()
{
   m_pos = 0;
   m_end = fread(m_buffer.get(), 1, kBufferSize, m_file);
   if (m_end == 0 && ferror(m_file)) {
      clearerr(m_file);
      throw RawFileError("The raw-measurement file could not be read.");
   }
   return m_end != 0;
}

bool RawFile::ReadString(char *buf, int size)
{
   if (size <= 1 || Peek() == EOF) return false;
   int length = 0;
   while (length < size - 1) {
      int c = Next();
      if (c == EOF) break;
      // Text mode: a carriage return before a line feed is not part of the
      // text, and so does not count against the size either.
      if (c == '\r' && Peek() == '\n') c = Next();
      buf[length++] = static_cast<char>(c);
      if (c == '\n') break;
   }
   buf[length] = '\0';
   return true;
}

void RawFile::SeekToBegin()
{
   if (m_file == nullptr) return;
   // A pipe cannot go back, and the file cannot be read a second time.
   if (fseek(m_file, 0, SEEK_SET) != 0)
      throw RawFileError("The raw-measurement file could not be read.");
   clearerr(m_file);
   m_pos = m_end = 0;
}

void RawFile::Close()
{
   if (m_file == nullptr) return;
   fclose(m_file);
   m_file = nullptr;
   m_pos = m_end = 0;
}
