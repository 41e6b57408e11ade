// Line-at-a-time input and buffered output over the standard descriptors. Output waiting in
// the buffer is written before the reader blocks for more input, so a program that feeds one
// line and waits for its answer gets it, while a long batch is written in large blocks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Lines of at most maxLine bytes, each followed in memory by at least padding readable
// bytes (a parser may read them). A longer line is read past without being held, so memory
// stays bounded by maxLine and one block whatever the input.
class LineReader {
public:
    LineReader(int fd, OutputBuffer& pendingOutput, std::size_t maxLine, std::size_t padding)
        : m_fd(fd), m_pending(pendingOutput), m_maxLine(maxLine), m_padding(padding) {}

    enum class Got { Line, TooLong, End };
    // The next line without its line break, valid until the next call. A last line without
    // a line break still counts.
    Got Next(std::string_view& line);
    bool Failed() const { return m_failed; }

private:
    bool Fill();

    int m_fd;
    OutputBuffer& m_pending;
    std::size_t m_maxLine;
    std::size_t m_padding;
    std::vector<char> m_buffer;
    std::size_t m_start = 0;    // first byte not yet handed out
    std::size_t m_scanned = 0;  // no line break before this
    std::size_t m_end = 0;      // end of the bytes read
    bool m_skipping = false;    // inside a line that is too long
    bool m_eof = false;
    bool m_failed = false;
};

}  // namespace dovrek::cli
