#pragma once
// Recorded answers of the tools, kept as text: one record a line, fields
// between tabs, and every byte outside printable ASCII (tabs and newlines of
// the records included) written \xNN, a backslash itself \\. The lines at the
// top that start with "# " say what the file holds.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace corpus_file {

// The bytes `text` stands for.
inline std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
        } else if (text[i + 1] == 'x' && i + 3 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += text[++i];
        }
    }
    return out;
}

// The records of the file at `path`, each field unescaped; none when it cannot be read.
inline std::vector<std::vector<std::string>> Read(const std::string& path) {
    std::vector<std::vector<std::string>> records;
    std::ifstream in(path, std::ios::binary);
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (header && line.rfind("# ", 0) == 0) continue;
        header = false;
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(Unescape(std::string_view(line).substr(from, tab - from)));
        fields.push_back(Unescape(std::string_view(line).substr(from)));
        records.push_back(std::move(fields));
    }
    return records;
}

}  // namespace corpus_file
