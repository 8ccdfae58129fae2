#pragma once

// Reads a WebDAV multistatus answer (PROPFIND): one entry per response element with the
// properties of its successful propstat. Tolerant of namespace prefixes; DOCTYPE sections
// and processing instructions are skipped, so no entity of the server's is expanded.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DavEntry {
    std::string href; // as sent, still percent-encoded
    bool isCollection = false;
    std::string lastModified; // RFC 1123 text
    std::optional<double> quotaAvailable;
    std::optional<double> quotaUsed;
};

// False when the text is no multistatus document.
bool ParseMultistatus(std::string_view xml, std::vector<DavEntry>& entries);
