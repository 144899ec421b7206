/*
 * Makes a path absolute, gives it a leading slash and percent-escapes it byte by byte.
 */
#include "engine/url.h"

#include <cstring>
#include <filesystem>

namespace engine {

std::string fileUrl(const std::string& path) {
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec || absolute.empty()) absolute = path;
    if (absolute.empty() || absolute.front() != '/') absolute.insert(absolute.begin(), '/');
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : absolute) {
        const auto c = static_cast<unsigned char>(ch);
        // Zero is ruled out first because strchr would match the string's terminator. An escaped
        // byte becomes two hex digits, high half first: a space, 0x20, gives %20.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            (c != 0 && std::strchr("-._~/", c) != nullptr)) {
            url += ch;
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

}  // namespace engine
