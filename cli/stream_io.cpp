#include "cli/stream_io.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace dovrek::cli {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

void OutputBuffer::FlushIfLarge() {
    if (m_text.size() >= kBlock) {
        Flush();
    }
}

void OutputBuffer::Flush() {
    std::size_t done = 0;
    while (!m_failed && done < m_text.size()) {
        const ssize_t n = ::write(m_fd, m_text.data() + done, m_text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_failed = true;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    m_text.clear();
}

bool LineReader::Fill() {
    if (m_eof) {
        return false;
    }
    m_pending.Flush();
    // Keep only the unfinished line, so the buffer never holds more than the longest line
    // and one block.
    m_buffer.erase(0, m_start);
    m_start = 0;
    const std::size_t old = m_buffer.size();
    m_buffer.resize(old + kBlock);
    ssize_t n;
    do {
        n = ::read(m_fd, m_buffer.data() + old, kBlock);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        m_failed = n < 0;
        m_eof = true;
        m_buffer.resize(old);
        return false;
    }
    m_buffer.resize(old + static_cast<std::size_t>(n));
    return true;
}

bool LineReader::Next(std::string_view& line) {
    std::size_t searchFrom = m_start;
    for (;;) {
        const std::size_t end = m_buffer.find('\n', searchFrom);
        if (end != std::string::npos) {
            line = std::string_view(m_buffer).substr(m_start, end - m_start);
            m_start = end + 1;
            return true;
        }
        searchFrom = m_buffer.size() - m_start;  // relative to m_start after Fill
        if (!Fill()) {
            if (m_start < m_buffer.size()) {
                line = std::string_view(m_buffer).substr(m_start);
                m_start = m_buffer.size();
                return true;
            }
            return false;
        }
        searchFrom += m_start;
    }
}

}  // namespace dovrek::cli
