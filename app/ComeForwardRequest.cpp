/*
 * Turns a request into its one line and a received line back into a request, accepting only the
 * tag, at most one X11 time or token field, and the final newline.
 */
#include "ComeForwardRequest.h"

#include <charconv>

namespace {

constexpr std::string_view kTag = "marrowfeld come forward";
constexpr std::string_view kX11Time = " x11-time ";
constexpr std::string_view kWaylandToken = " wayland-token ";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

bool UsableActivationToken(std::string_view token)
{
    // Only 1 to kActivationTokenMaxSize bytes from '!' to '~' pass, so a token never holds a blank
    // or newline that would split the line.
    if (token.empty() || token.size() > kActivationTokenMaxSize)
        return false;
    for (const char c : token)
        if (c < '!' || c > '~')
            return false;
    return true;
}

std::string EncodeComeForward(const ComeForwardRequest& request)
{
    std::string line(kTag);
    // An X11 time wins over a token; an unusable token is left out, which leaves the bare tag
    // line.
    if (request.x11Time)
        line.append(kX11Time).append(std::to_string(*request.x11Time));
    else if (UsableActivationToken(request.waylandToken))
        line.append(kWaylandToken).append(request.waylandToken);
    return line + "\n";
}

std::optional<ComeForwardRequest> DecodeComeForward(std::string_view line, std::string& why)
{
    if (line.size() > kComeForwardRequestMaxSize) {
        why = "longer than " + std::to_string(kComeForwardRequestMaxSize) + " bytes";
        return std::nullopt;
    }
    if (line.empty() || line.back() != '\n' || !StartsWith(line, kTag)) {
        why = "not a request to come forward";
        return std::nullopt;
    }
    // Drops the tag and the final newline: "marrowfeld come forward x11-time 42\n" leaves "
    // x11-time 42".
    std::string_view rest = line.substr(kTag.size(), line.size() - kTag.size() - 1);
    ComeForwardRequest request;
    if (rest.empty())
        return request;
    if (StartsWith(rest, kX11Time)) {
        rest.remove_prefix(kX11Time.size());
        std::uint32_t time = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), time);
        // All of rest must be consumed and fit 32 bits: "42" gives 42, while "42a", "" or
        // "4294967296" fail.
        if (error == std::errc() && end == rest.data() + rest.size() && !rest.empty()) {
            request.x11Time = time;
            return request;
        }
        why = "an X11 time that is not a 32-bit number";
        return std::nullopt;
    }
    if (StartsWith(rest, kWaylandToken)) {
        rest.remove_prefix(kWaylandToken.size());
        if (UsableActivationToken(rest)) {
            request.waylandToken = std::string(rest);
            return request;
        }
        why = "an activation token that is empty, too long or not printable ASCII";
        return std::nullopt;
    }
    // Any other text after the tag, even a lone trailing blank, is refused.
    why = "something after the request";
    return std::nullopt;
}
