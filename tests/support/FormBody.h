#pragma once

// Reading back what a program posted as a URL-encoded form.

#include <map>
#include <string>

inline std::string UrlDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The form fields of a body, decoded; a key seen twice keeps both values joined by "|".
inline std::map<std::string, std::string> FormFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        const std::string key = UrlDecode(pair.substr(0, equals));
        const std::string value =
            equals == std::string::npos ? "" : UrlDecode(pair.substr(equals + 1));
        fields[key] = fields.count(key) ? fields[key] + "|" + value : value;
        start = end + 1;
    }
    return fields;
}
