#pragma once
/// @file HostPort.h
/// What the host application implements so the game can ask it for what only the platform can
/// do. Three primitives carry every request: an integer action code and one argument text.
///
/// Replies: a request made with requestWithReply is answered later through the entry point
/// FyxUtils_cppcallback(value, text, action) with action equal to the request's tag; events
/// the host raises on its own (53 reward video watched, 54/55 audio taken and given back,
/// 56 relayed notification, 76 audio back, 16 quit) use their own action codes. The entry
/// points may be called from any thread.
///
/// The port is called on the game thread only. It is not owned by the game
/// (FyxUtils::setHostPort); the host keeps it alive while it is installed.

#include <string>

class HostPort {
public:
    virtual ~HostPort() = default;
    /// Fire-and-forget request.
    virtual void request(int code, const std::string& text) = 0;
    /// Request with a later reply, which the host sends with action == tag.
    virtual void requestWithReply(int code, int tag, const std::string& text) = 0;
    /// Request with an immediate text answer ("" when the host has none).
    virtual std::string requestText(int code, const std::string& text) = 0;
};
