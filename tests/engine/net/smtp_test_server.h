#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/io/temporary_folder.h"

extern char** environ;

namespace kivo::test {

// A self-signed certificate for 127.0.0.1 ("cert.pem", "key.pem") made by openssl in folder;
// the certificate is also the bundle a client trusts the test server with.
inline bool MakeTestCertificate(const std::string& folder) {
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                folder + "/key.pem' -out '" + folder + "/cert.pem' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The certificate folder of this test process, made on first use and removed at exit; empty when
// openssl failed.
inline std::string TestCertificateFolder() {
    static const TemporaryFolder folder;
    static const bool made = MakeTestCertificate(folder.path());
    return made ? folder.path() : std::string();
}

// A TCP socket on 127.0.0.1 at a free port; listening or not.
class LocalSocket {
public:
    explicit LocalSocket(bool listen) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        if (listen) ::listen(fd_, 4);
    }
    ~LocalSocket() { ::close(fd_); }
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port where nothing listens: connections to it are refused.
inline int ClosedPort() { return LocalSocket(false).port(); }

// The test mail server (smtp_test_server.py on Debian's Python with aiosmtpd), started for one
// test and stopped with it; every message it receives is kept as parsed JSON.
class SmtpTestServer {
public:
    static constexpr const char* kUser = "designer@kivo.test";
    static constexpr const char* kPassword = "pegs-and-beads";

    // certificateFolder holds MakeTestCertificate's files; messages land in outFolder.
    SmtpTestServer(const std::string& certificateFolder, const std::string& outFolder, bool starttls = true)
        : out_(outFolder) {
        std::vector<std::string> args{KIVO_TEST_PYTHON, KIVO_SMTP_TEST_SERVER, "--user", kUser, "--password",
                                      kPassword, "--out", outFolder};
        if (starttls) {
            args.insert(args.end(), {"--cert", certificateFolder + "/cert.pem", "--key", certificateFolder + "/key.pem"});
        } else {
            args.push_back("--no-starttls");
        }
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // Its warnings and the tracebacks of refused handshakes, out of the test's output.
        const std::string log = outFolder + "/server.log";
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        port_ = ReadPort(pipeFds[0]);
        ::close(pipeFds[0]);
    }
    ~SmtpTestServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    // 0 when the server did not start.
    int port() const { return port_; }

    // The messages received so far, in order.
    std::vector<nlohmann::json> Messages() const {
        std::vector<nlohmann::json> messages;
        for (int n = 1;; ++n) {
            std::ifstream in(out_ + "/message-" + std::to_string(n) + ".json");
            if (!in) return messages;
            messages.push_back(nlohmann::json::parse(in));
        }
    }

private:
    static int ReadPort(int fd) {
        std::string line;
        pollfd waiting{fd, POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&waiting, 1, 10000) > 0) {
            char buffer[64];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            line.append(buffer, static_cast<std::size_t>(got));
        }
        return line.rfind("PORT ", 0) == 0 ? std::atoi(line.c_str() + 5) : 0;
    }

    std::string out_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The hex form of a file's bytes, as the test server reports attachments.
inline std::string FileHex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (char c; in.get(c);) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace kivo::test
