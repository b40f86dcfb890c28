#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/routine.h"
#include "engine/net/smtp_client.h"
#include "game/creator/creator_settings.h"

namespace kivo {

// Mails an exported pattern to the design team and shows how it went; it also decides whether
// the creator mode is offered at all. Sits on the builder's pattern object next to PatternCreator;
// the scene builder sets enablePatternSave, mailSettings, the save button and the two dialogs.
class SendMail : public Behaviour {
public:
    static constexpr const char* kSenderDisplayName = "Kivo Pattern Creator";
    static constexpr const char* kSubject = "Kivo Pattern";
    static constexpr const char* kBody = "Pattern Attached";

    // The creator mode is offered in this run.
    bool enablePatternSave = false;
    // Set with enablePatternSave by the scene, from the run's settings.
    MailSettings mailSettings;
    Ref<GameObject> patternSaveBtn;
    Ref<GameObject> patternConfirmation;
    Ref<GameObject> errorDialog;
    // The last submission failed.
    bool errorDetected = false;
    // Only while the creator mode is offered.
    std::unique_ptr<SmtpClient> smtpServer;

    // Mails the three files and shows the error or the confirmation dialog. The send runs on a
    // worker thread, so the game goes on drawing (the busy indicator turns) while the server
    // takes its time; the routine ends once the dialog shows. Stopped before then (its object
    // switched off), it calls the send off and shows nothing.
    Routine ReturnToTandry(std::string txtPath, std::string lightImgPath, std::string darkImagePath);
    // Hides both dialogs.
    void CloseConfirmation();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // What the worker thread shares with the main thread.
    struct Sending {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        Status result;
    };

    // Starts the worker, or says why the message cannot be sent.
    Status StartSending(MailMessage message);
    void StopSending();

    std::shared_ptr<Sending> sending_;
    std::thread worker_;
};

}  // namespace kivo
