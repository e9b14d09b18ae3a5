#pragma once

// What a later launch of the session sends the running instance: that its window is wanted,
// and what lets the display system put it in front of others. Nothing else (no directory, no
// account) ever travels; anything that is not exactly this is dropped.
//
// One line: "marrowfeld come forward", optionally followed by " x11-time <n>" (the X server's
// time of the user's input that made the wish, a 32-bit number) or " wayland-token <token>"
// (the launch's activation token: 1 to 255 printable ASCII characters, no blank), then "\n".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ComeForwardRequest {
    std::optional<std::uint32_t> x11Time;
    std::string waylandToken; // empty when there is none

    bool operator==(const ComeForwardRequest& other) const
    {
        return x11Time == other.x11Time && waylandToken == other.waylandToken;
    }
};

// No request line is longer; a reader stops reading there.
inline constexpr std::size_t kComeForwardRequestMaxSize = 512;
inline constexpr std::size_t kActivationTokenMaxSize = 255;

// Whether token can travel as an activation token.
bool UsableActivationToken(std::string_view token);

// The line for request (a token that is not usable is left out).
std::string EncodeComeForward(const ComeForwardRequest& request);

// The request in line (with its "\n"); none when line is anything else, and why says what.
std::optional<ComeForwardRequest> DecodeComeForward(std::string_view line, std::string& why);
