// Line-at-a-time input and buffered output over the standard descriptors. Output waiting in
// the buffer is written before the reader blocks for more input, so a program that feeds one
// line and waits for its answer gets it, while a long batch is written in large blocks.
#pragma once

#include <string>
#include <string_view>

namespace dovrek::cli {

class OutputBuffer {
public:
    explicit OutputBuffer(int fd) : m_fd(fd) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() { Flush(); }

    // The text to append to; Flush when it has grown large.
    std::string& Text() { return m_text; }
    void FlushIfLarge();
    void Flush();
    bool Failed() const { return m_failed; }

private:
    int m_fd;
    std::string m_text;
    bool m_failed = false;
};

class LineReader {
public:
    LineReader(int fd, OutputBuffer& pendingOutput) : m_fd(fd), m_pending(pendingOutput) {}

    // The next line without its line break; false at the end of the input. A last line
    // without a line break still counts.
    bool Next(std::string_view& line);
    bool Failed() const { return m_failed; }

private:
    bool Fill();

    int m_fd;
    OutputBuffer& m_pending;
    std::string m_buffer;
    std::size_t m_start = 0;  // first byte not yet handed out
    bool m_eof = false;
    bool m_failed = false;
};

}  // namespace dovrek::cli
