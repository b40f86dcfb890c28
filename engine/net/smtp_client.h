#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace kivo {

// One plain-text mail with files attached, each named after its file.
struct MailMessage {
    std::string fromAddress;
    std::string fromDisplayName;
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    std::vector<std::string> attachmentPaths;
};

// The bounds of one send. A server that accepts the connection and then says nothing fails
// the connect phase (greeting, STARTTLS and log-in included); a transfer that crawls below the
// low-speed limit for that long fails too. The whole transfer has no cap, so a slow but moving
// upload of large attachments still goes through.
struct SmtpTimeouts {
    long connectSeconds = 15;
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 30;
};

// A client of an outgoing mail server, over libcurl. The connection is always switched to TLS
// with STARTTLS before logging in, and a server that does not offer it is refused: there is no
// plain-text fallback. The server's certificate and host name are always verified, against the
// system's trusted authorities or, when caFile is set, against that bundle alone.
class SmtpClient {
public:
    static constexpr int kSubmissionPort = 587;

    explicit SmtpClient(std::string host);

    std::string host;
    int port = kSubmissionPort;
    std::string userName;
    std::string password;
    std::string caFile;
    SmtpTimeouts timeouts;

    // Sends the message and waits until the server has taken it or the send has failed; the
    // failure says why (the server's or the transport's message), never with the password.
    // Safe on a worker thread. Setting cancel from another thread ends a running send soon.
    Status Send(const MailMessage& message, const std::atomic<bool>* cancel = nullptr) const;
};

}  // namespace kivo
