#include "cli/stream_io.h"

#include <cerrno>
#include <cstring>
#include <utility>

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
    // Keep only the unfinished line at the front.
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
        m_end -= m_start;
        m_scanned -= m_start;
        m_start = 0;
    }
    const std::size_t needed = m_end + kBlock + m_padding;
    if (m_buffer.size() < needed) {
        m_buffer.resize(needed);
    }
    ssize_t n;
    do {
        n = ::read(m_fd, m_buffer.data() + m_end, kBlock);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        m_failed = n < 0;
        m_eof = true;
        return false;
    }
    m_end += static_cast<std::size_t>(n);
    return true;
}

LineReader::Got LineReader::Next(std::string_view& line) {
    for (;;) {
        const char* base = m_buffer.data();
        const auto* found = static_cast<const char*>(
            m_end > m_scanned ? std::memchr(base + m_scanned, '\n', m_end - m_scanned) : nullptr);
        if (found != nullptr) {
            const std::size_t begin = m_start;
            const auto end = static_cast<std::size_t>(found - base);
            m_start = m_scanned = end + 1;
            if (std::exchange(m_skipping, false) || end - begin > m_maxLine) {
                return Got::TooLong;
            }
            line = std::string_view(base + begin, end - begin);
            return Got::Line;
        }
        m_scanned = m_end;
        if (m_skipping || m_end - m_start > m_maxLine) {
            // Too long already: what is held is dropped and the rest of the line read past.
            m_skipping = true;
            m_start = m_scanned = m_end = 0;
        }
        if (!Fill()) {
            if (std::exchange(m_skipping, false)) {
                return Got::TooLong;
            }
            if (m_start == m_end) {
                return Got::End;
            }
            line = std::string_view(m_buffer.data() + m_start, m_end - m_start);
            m_start = m_scanned = m_end;
            return line.size() > m_maxLine ? Got::TooLong : Got::Line;
        }
    }
}

}  // namespace dovrek::cli
