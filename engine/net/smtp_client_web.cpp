// A page cannot open a mail connection: every send fails and says so.
#include "engine/net/smtp_client.h"

namespace kivo {

SmtpClient::SmtpClient(std::string host) : host(std::move(host)) {}

IoStatus SmtpClient::Send(const MailMessage&, const std::atomic<bool>*) const {
    return IoStatus::Failure("mail cannot be sent from the browser");
}

}  // namespace kivo
