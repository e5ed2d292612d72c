/*
 * Names the HTTP statuses listed in a switch and tests an address by its first four characters,
 * keeping no state.
 */
#include "app/network/HttpStatus.h"

#include <algorithm>
#include <cctype>

namespace app::network {

std::string httpStatusText(long status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "HTTP status " + std::to_string(status);
    }
}

bool beginsWithHttp(const std::string& url) {
    if (url.size() < 4) return false;
    std::string head = url.substr(0, 4);
    // The lambda takes unsigned char because std::tolower is undefined for a negative char, which
    // a non-ASCII byte can be. "HTTPS:" gives "http" and passes.
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head == "http";
}

}  // namespace app::network
