#include "game/creator/send_mail.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/device/secret_memory.h"

namespace kivo {

void SendMail::Awake() {
    CloseConfirmation();
    if (!enablePatternSave) {
        SetActiveIfAlive(patternSaveBtn, false);
        return;
    }
    smtpServer = std::make_unique<SmtpClient>(mailSettings.host);
}

void SendMail::OnDestroy() {
    StopSending();
    SecretMemory::Wipe(mailSettings.password);
}

void SendMail::CloseConfirmation() {
    SetActiveIfAlive(patternConfirmation, false);
    SetActiveIfAlive(errorDialog, false);
}

Routine SendMail::ReturnToTandry(std::string txtPath, std::string lightImgPath, std::string darkImagePath) {
    MailMessage message{mailSettings.sender,
                        kSenderDisplayName,
                        mailSettings.recipients,
                        kSubject,
                        kBody,
                        {std::move(txtPath), std::move(lightImgPath), std::move(darkImagePath)}};
    Status result = StartSending(std::move(message));
    if (result.Ok()) {
        const std::shared_ptr<Sending> sending = sending_;
        // Stopped before the answer (its object switched off), this routine tells nobody how
        // the send went: the send is called off then, and the next send takes the worker back.
        // After a send that has ended the flag changes nothing.
        struct CallOffWhenLeft {
            std::shared_ptr<Sending> sending;
            ~CallOffWhenLeft() { sending->cancel = true; }
        } callOff{sending};
        Until sent([sending] { return sending->done.load(); });
        co_await sent;
        worker_.join();
        result = std::move(sending->result);
        sending_.reset();
    }
    errorDetected = !result.Ok();
    if (errorDetected) {
        Log::Error("ERROR: " + result.error);
    } else {
        Log::Info("The pattern was mailed to the design team.");
    }
    CloseConfirmation();
    SetActiveIfAlive(errorDetected ? errorDialog : patternConfirmation, true);
}

Status SendMail::StartSending(MailMessage message) {
    if (!smtpServer) return Status::Failure("the creator mode is off, so no mail is sent");
    if (worker_.joinable()) {
        if (!sending_->cancel) return Status::Failure("a pattern is being sent already");
        // Called off when its routine stopped: it ends at its next progress check, if it has not
        // already.
        worker_.join();
    }
    if (std::string missing = MissingMailSetting(mailSettings); !missing.empty()) {
        return Status::Failure(std::move(missing));
    }
    // Port 587 unless a test's environment points the mail step at a server of its own.
    smtpServer->host = mailSettings.host;
    smtpServer->port = mailSettings.port;
    smtpServer->userName = mailSettings.sender;
    smtpServer->caFile = mailSettings.caFile;
    sending_ = std::make_shared<Sending>();
    // Only the worker's client copies the password, and wipes it once the send has ended.
    // mailSettings outlives the worker: OnDestroy joins it before the settings go.
    worker_ = std::thread([client = *smtpServer, password = &mailSettings.password, message = std::move(message),
                           sending = sending_]() mutable {
        client.password = *password;
        sending->result = client.Send(message, &sending->cancel);
        SecretMemory::Wipe(client.password);
        sending->done = true;
    });
    return Status::Success();
}

void SendMail::StopSending() {
    if (!worker_.joinable()) return;
    sending_->cancel = true;
    worker_.join();
}

}  // namespace kivo
