#include "engine/net/smtp_client.h"

#include <curl/curl.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/io/files.h"

namespace kivo {
namespace {

// The exported pattern files that go with a submission are a text and two board-sized images.
constexpr std::size_t kMaxAttachmentBytes = 32 * 1024 * 1024;

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlMimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlMimeDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// Clients may be constructed on several threads, and curl's global setup must run once, before any
// handle is made.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A line break in a header value would let outside data add headers of its own.
bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Addresses are placed between angle brackets and joined by commas, so characters that would end
// or split them are refused. This is no full syntax check: a@b passes.
bool IsPlainAddress(std::string_view address) {
    return !address.empty() && address.find('@') != std::string_view::npos &&
           address.find_first_of("<>,;\" \t\r\n") == std::string_view::npos;
}

// A host name or an IP address, nothing that would change the URL's meaning.
bool IsPlainHost(std::string_view host) {
    return !host.empty() && host.find_first_of("/@?#[] \t\r\n") == std::string_view::npos;
}

// Inside a quoted string a quote or backslash needs a backslash before it: a"b becomes "a\"b".
// Line breaks are not handled here; CheckMessage has refused them already.
std::string QuotedDisplayName(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// RFC 5322's date, in English whatever the process locale.
std::string MailDate(std::time_t now) {
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    // The time is broken down in UTC, which is what makes the fixed +0000 correct. tm_wday counts
    // from Sunday and tm_mon from January, both from 0, matching the tables.
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The extension is compared case-sensitively, so photo.PNG goes out as application/octet-stream.
std::string ContentTypeOf(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".txt") return "text/plain; charset=utf-8";
    if (extension == ".png") return "image/png";
    return "application/octet-stream";
}

Status CheckMessage(const MailMessage& message) {
    if (!IsPlainAddress(message.fromAddress)) return Status::Failure("the sender address is not a mail address");
    if (message.to.empty()) return Status::Failure("the message has no recipient");
    for (const std::string& recipient : message.to) {
        if (!IsPlainAddress(recipient)) return Status::Failure("a recipient address is not a mail address");
    }
    if (HasLineBreak(message.fromDisplayName) || HasLineBreak(message.subject)) {
        return Status::Failure("the sender's name or the subject holds a line break");
    }
    return Status::Success();
}

CurlList Headers(const MailMessage& message) {
    std::string to;
    // Two recipients give "<a@x>, <b@y>", so everyone who gets the mail sees the full list.
    for (const std::string& recipient : message.to) to += (to.empty() ? "<" : ", <") + recipient + ">";
    CurlList headers;
    for (const std::string& line :
         {"Date: " + MailDate(std::time(nullptr)),
          "From: " + QuotedDisplayName(message.fromDisplayName) + " <" + message.fromAddress + ">", "To: " + to,
          "Subject: " + message.subject}) {
        // Appending returns the head of the list, the same pointer once the list is not empty.
        // Releasing it first keeps reset from freeing the list it is about to own.
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    return headers;
}

// The body, then each attachment read whole now, so that a missing file fails before any
// connection is made and a file that changes meanwhile cannot tear the message.
Result<CurlMime> Body(CURL* curl, const MailMessage& message) {
    CurlMime mime(curl_mime_init(curl));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, message.body.data(), message.body.size());
    curl_mime_type(text, "text/plain; charset=utf-8");
    for (const std::string& path : message.attachmentPaths) {
        Result<std::string> bytes = ReadStoredText(path, kMaxAttachmentBytes);
        if (!bytes.Ok()) return Result<CurlMime>::Failure("cannot attach a file: " + bytes.error);
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_data(part, bytes.value.data(), bytes.value.size());
        curl_mime_filename(part, std::filesystem::path(path).filename().string().c_str());
        curl_mime_type(part, ContentTypeOf(path).c_str());
        curl_mime_encoder(part, "base64");
    }
    return Result<CurlMime>::Success(std::move(mime));
}

// A non-zero result makes curl abort the transfer, and curl_easy_perform then returns an error. A
// null flag means the send cannot be cancelled.
int AbortWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return cancel != nullptr && static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// Prefers curl's detailed text and falls back to the generic one for the code when the buffer is
// empty. A serverReply of 0 means no reply code was received and is left out.
std::string Failure(CURLcode code, const char* details, long serverReply) {
    std::string text = details[0] != '\0' ? details : curl_easy_strerror(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (serverReply > 0) text += " (server reply " + std::to_string(serverReply) + ")";
    return text;
}

}  // namespace

SmtpClient::SmtpClient(std::string host) : host(std::move(host)) { InitialiseCurlOnce(); }

Status SmtpClient::Send(const MailMessage& message, const std::atomic<bool>* cancel) const {
    if (!IsPlainHost(host)) return Status::Failure("the mail server's host name is not valid");
    if (port < 1 || port > 65535) return Status::Failure("the mail server's port is not valid");
    if (Status checked = CheckMessage(message); !checked.Ok()) return checked;

    CurlEasy curl(curl_easy_init());
    if (!curl) return Status::Failure("the mail client could not start");
    Result<CurlMime> body = Body(curl.get(), message);
    if (!body.Ok()) return Status::Failure(std::move(body.error));
    const CurlList headers = Headers(message);
    CurlList recipients;
    for (const std::string& recipient : message.to) {
        recipients.reset(curl_slist_append(recipients.release(), ("<" + recipient + ">").c_str()));
    }

    const std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    const std::string url = "smtp://" + hostPart + ":" + std::to_string(port);
    const std::string from = "<" + message.fromAddress + ">";
    char details[CURL_ERROR_SIZE] = "";
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(handle, CURLOPT_USERNAME, userName.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, body.value.get());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, timeouts.lowSpeedBytesPerSecond);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeouts.lowSpeedSeconds);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, details);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) return Status::Success();
    long serverReply = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &serverReply);
    return Status::Failure(Failure(result, details, serverReply));
}

}  // namespace kivo
