// A page cannot open a mail connection: every send fails and says so.
#include "engine/net/smtp_client.h"

namespace kivo {

SmtpClient::SmtpClient(std::string host) : host(std::move(host)) {}

Status SmtpClient::Send(const MailMessage&, const std::atomic<bool>*) const {
    return Status::Failure("mail cannot be sent from the browser");
}

}  // namespace kivo
