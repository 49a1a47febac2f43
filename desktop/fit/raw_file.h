// The raw-measurement file, read the way the dialog program reads text
// files: in chunks of at most size - 1 characters that end after a line feed,
// with a carriage return directly before a line feed dropped (text mode).
#ifndef VEXOR_RAW_FILE_H
#define VEXOR_RAW_FILE_H

#include <stdio.h>

#include <memory>
#include <stdexcept>
#include <string>

// A read that fails part way (an I/O error, not the end of the file).
class RawFileError : public std::runtime_error {
public:
   using std::runtime_error::runtime_error;
};

class RawFile {
public:
   RawFile() = default;
   RawFile(const RawFile &) = delete;
   RawFile &operator=(const RawFile &) = delete;
   ~RawFile() { Close(); }

   // Opens an existing file for reading; false when it cannot be opened (a
   // directory cannot either). Closes a file that was open before.
   bool Open(const std::string &path);
   bool IsOpen() const { return m_file != nullptr; }

   // Reads the next chunk into buf as a zero-terminated string: the
   // characters up to and including the next line feed, or the next
   // size - 1 characters when the line feed comes later, or the rest of the
   // file. False, with buf untouched, at the end of the file. Throws
   // RawFileError when the file cannot be read.
   bool ReadString(char *buf, int size);

   // Throws RawFileError when the file cannot go back to its start.
   void SeekToBegin();
   void Close();

private:
   // Next character of the file, or EOF.
   int Next()
   {
      if (m_pos == m_end && !Refill()) return EOF;
      return static_cast<unsigned char>(m_buffer[m_pos++]);
   }
   // Next character without taking it, or EOF.
   int Peek()
   {
      if (m_pos == m_end && !Refill()) return EOF;
      return static_cast<unsigned char>(m_buffer[m_pos]);
   }
   bool Refill();

   static constexpr size_t kBufferSize = 1 << 16;
   FILE *m_file = nullptr;
   std::unique_ptr<char[]> m_buffer;
   size_t m_pos = 0;
   size_t m_end = 0;
};

#endif
