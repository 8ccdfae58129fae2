#include "DavXml.h"

#include "Utf.h"

#include <cstdlib>

namespace {

std::string LocalName(std::string_view tag) {
    const auto end = tag.find_first_of(" \t\r\n/");
    std::string_view name = tag.substr(0, end);
    const auto colon = name.find(':');
    if (colon != std::string_view::npos) {
        name = name.substr(colon + 1);
    }
    return std::string(name);
}

void AppendCode(std::string& out, unsigned long code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    utf::AppendUtf8(out, static_cast<std::uint32_t>(code));
}

// The five predefined entities and character references; anything else stays as written.
std::string DecodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const auto semicolon = text.find(';', i);
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            out += text[i];
            continue;
        }
        const std::string entity(text.substr(i + 1, semicolon - i - 1));
        if (entity == "amp") {
            out += '&';
        } else if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            AppendCode(out, std::strtoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
        } else {
            out += text.substr(i, semicolon - i + 1);
        }
        i = semicolon;
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<double> Number(const std::string& text) {
    const std::string value = Trimmed(text);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (value.empty() || end == nullptr || *end != 0 || number < 0) {
        return std::nullopt;
    }
    return number;
}

} // namespace

bool ParseMultistatus(std::string_view xml, std::vector<DavEntry>& entries) {
    entries.clear();
    std::vector<std::string> stack;
    bool sawMultistatus = false;
    DavEntry entry;
    DavEntry propstat; // the properties of the propstat being read
    std::string status;
    std::string text;

    std::size_t i = 0;
    while (i < xml.size()) {
        const auto open = xml.find('<', i);
        text += DecodeText(xml.substr(i, open == std::string_view::npos ? open : open - i));
        if (open == std::string_view::npos) {
            break;
        }
        if (xml.substr(open, 9) == "<![CDATA[") {
            const auto end = xml.find("]]>", open);
            if (end == std::string_view::npos) {
                return false;
            }
            text += xml.substr(open + 9, end - open - 9);
            i = end + 3;
            continue;
        }
        if (xml.substr(open, 4) == "<!--") {
            const auto end = xml.find("-->", open);
            if (end == std::string_view::npos) {
                return false;
            }
            i = end + 3;
            continue;
        }
        const auto close = xml.find('>', open);
        if (close == std::string_view::npos) {
            return false;
        }
        std::string_view tag = xml.substr(open + 1, close - open - 1);
        i = close + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') {
            continue;
        }
        if (tag[0] == '/') {
            const std::string name = LocalName(tag.substr(1));
            if (stack.empty() || stack.back() != name) {
                return false;
            }
            stack.pop_back();
            const std::string parent = stack.empty() ? std::string() : stack.back();
            if (name == "href" && parent == "response") {
                entry.href = Trimmed(text);
            } else if (name == "getlastmodified") {
                propstat.lastModified = Trimmed(text);
            } else if (name == "quota-available-bytes") {
                propstat.quotaAvailable = Number(text);
            } else if (name == "quota-used-bytes") {
                propstat.quotaUsed = Number(text);
            } else if (name == "status" && parent == "propstat") {
                status = text;
            } else if (name == "propstat") {
                // Only the properties the server found count.
                if (status.find(" 200") != std::string::npos) {
                    entry.isCollection = entry.isCollection || propstat.isCollection;
                    if (!propstat.lastModified.empty()) {
                        entry.lastModified = propstat.lastModified;
                    }
                    if (propstat.quotaAvailable) {
                        entry.quotaAvailable = propstat.quotaAvailable;
                    }
                    if (propstat.quotaUsed) {
                        entry.quotaUsed = propstat.quotaUsed;
                    }
                }
                propstat = DavEntry();
                status.clear();
            } else if (name == "response") {
                if (!entry.href.empty()) {
                    entries.push_back(entry);
                }
                entry = DavEntry();
            }
            text.clear();
            continue;
        }
        const bool empty = tag.back() == '/';
        const std::string name = LocalName(tag);
        if (name.empty()) {
            return false;
        }
        if (stack.empty()) {
            if (name != "multistatus") {
                return false;
            }
            sawMultistatus = true;
        }
        if (name == "collection" && !stack.empty() && stack.back() == "resourcetype") {
            propstat.isCollection = true;
        }
        text.clear();
        if (!empty) {
            // A document nested deeper than any multistatus needs is refused.
            if (stack.size() >= 64) {
                return false;
            }
            stack.push_back(name);
        }
    }
    return sawMultistatus && stack.empty();
}
