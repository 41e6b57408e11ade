// The floor for "dovrek-calc batch": each JSON line of standard input parsed with simdjson's
// DOM (one parser for all lines) and written back minified from it, nothing else checked or
// calculated. bench/cli_batch.sh times batch against it.
#include <simdjson.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

int main() {
    constexpr std::size_t kBlock = 64 * 1024;
    simdjson::dom::parser parser;
    std::vector<char> in(kBlock + simdjson::SIMDJSON_PADDING);
    std::size_t start = 0;
    std::size_t end = 0;
    std::string out;
    bool eof = false;
    for (;;) {
        const void* found = std::memchr(in.data() + start, '\n', end - start);
        if (found == nullptr) {
            if (eof) {
                if (start == end) {
                    break;
                }
                found = in.data() + end;
            } else {
                std::memmove(in.data(), in.data() + start, end - start);
                end -= start;
                start = 0;
                if (in.size() < end + kBlock + simdjson::SIMDJSON_PADDING) {
                    in.resize(end + kBlock + simdjson::SIMDJSON_PADDING);
                }
                const ssize_t n = ::read(0, in.data() + end, kBlock);
                if (n <= 0) {
                    eof = true;
                } else {
                    end += static_cast<std::size_t>(n);
                }
                continue;
            }
        }
        const auto stop = static_cast<std::size_t>(static_cast<const char*>(found) - in.data());
        const auto parsed = parser.parse(in.data() + start, stop - start, false);
        if (parsed.error() != simdjson::SUCCESS) {
            out += R"({"status":"error","message":"not valid JSON"})";
        } else {
            out += simdjson::minify(parsed.value_unsafe());
        }
        out += '\n';
        start = stop < end ? stop + 1 : end;
        if (out.size() >= kBlock) {
            if (::write(1, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
                return 4;
            }
            out.clear();
        }
    }
    if (!out.empty() && ::write(1, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
        return 4;
    }
    return 0;
}
