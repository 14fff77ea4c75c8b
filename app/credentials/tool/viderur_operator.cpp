// viderur-operator: sets, shows and resets the user name and password that viderur's operator
// sign-in accepts. It never prints the password or its hash.
#include "Console.h"
#include "credentials/CredentialsStore.h"
#include "credentials/OperatorCredentials.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kFailed = 1;
constexpr int kMisused = 2;

void Say(std::FILE* to, const std::string& text) {
    std::fputs(text.c_str(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

int Fail(const std::string& message) {
    Say(stderr, "viderur-operator: " + message);
    return kFailed;
}

std::string Usage() {
    return "Usage: viderur-operator --set [USER] | --show | --reset | --help";
}

std::string Help(const QSettings& settings) {
    return Usage() +
           "\n\n"
           "Sets the user name and password that viderur's operator sign-in accepts.\n\n"
           "  --set [USER]  store USER and a password; without USER, the user name is\n"
           "                asked first. On a terminal the password is asked twice and\n"
           "                not shown; otherwise it is read once, as one line, from\n"
           "                standard input (after the user name line when USER is not\n"
           "                given).\n"
           "  --show        print the stored user name (never the password).\n"
           "  --reset       remove the credentials: the sign-in then accepts an empty\n"
           "                user name with an empty password, as when none were set.\n"
           "  --help        show this text.\n\n"
           "The password is kept only as a salted Argon2id hash, in the settings of the\n"
           "user running this tool:\n  " +
           settings.fileName().toStdString() +
           "\nRun it as the user who runs viderur. viderur reads the credentials when it starts:\n"
           "restart it after a change.";
}

std::optional<std::string> Prompted(const char* prompt, bool hidden, const char* what) {
    const console::Line line = console::ReadLine(prompt, hidden);
    switch (line.status) {
    case console::LineStatus::Read:
        return line.text;
    case console::LineStatus::End:
        Fail(std::string("no ") + what + " given on standard input; nothing was changed");
        return std::nullopt;
    case console::LineStatus::TooLong:
        Fail(std::string("the ") + what + " is longer than " + std::to_string(console::kMaxLine) +
             " bytes; nothing was changed");
        return std::nullopt;
    }
    return std::nullopt;
}

int Set(QSettings& settings, std::optional<std::string> user) {
    if (!user) {
        user = Prompted("User name: ", false, "user name");
        if (!user) {
            return kFailed;
        }
    }
    const auto password = Prompted("Password: ", true, "password");
    if (!password) {
        return kFailed;
    }
    if (console::InputIsTerminal()) {
        const auto again = Prompted("Repeat the password: ", true, "password");
        if (!again) {
            return kFailed;
        }
        if (*again != *password) {
            return Fail("the two passwords differ; nothing was changed");
        }
    }
    if (const auto error = credentials::StoreCredentials(settings, *user, *password)) {
        return Fail(*error);
    }
    Say(stdout, "Operator credentials set for user name \"" + *user + "\" in " +
                    settings.fileName().toStdString() + ".");
    return 0;
}

int Show(QSettings& settings) {
    const credentials::LoadedCredentials loaded = credentials::ReadCredentials(settings);
    if (loaded.problem) {
        return Fail(credentials::Describe(*loaded.problem));
    }
    if (!loaded.stored) {
        Say(stdout, "No operator credentials are set: the sign-in accepts an empty user name with "
                    "an empty password.");
        return 0;
    }
    Say(stdout, "Operator user name: \"" + loaded.stored->user + "\"");
    return 0;
}

int Reset(QSettings& settings) {
    if (const auto error = credentials::RemoveCredentials(settings)) {
        return Fail(*error);
    }
    Say(stdout, "Operator credentials removed: the sign-in accepts an empty user name with an "
                "empty password.");
    return 0;
}

int Misused(const std::string& why) {
    Say(stderr, "viderur-operator: " + why);
    Say(stderr, Usage());
    return kMisused;
}

} // namespace

int main(int argc, char* argv[]) {
    // Only for the arguments, which it decodes as the platform wants (UTF-16 on Windows).
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const auto settings = credentials::OpenSettings();

    if (arguments.isEmpty()) {
        return Misused("say what to do");
    }
    const QString command = arguments.front();
    const auto extra = arguments.size() - 1;
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        Say(stdout, Help(*settings));
        return 0;
    }
    if (command == QLatin1String("--set")) {
        if (extra > 1) {
            return Misused("--set takes at most one user name");
        }
        if (extra == 0) {
            return Set(*settings, std::nullopt);
        }
        if (arguments[1].startsWith(QLatin1String("--"))) {
            return Misused("a user name given on the command line cannot begin with --; leave it "
                           "out to be asked for it");
        }
        return Set(*settings, arguments[1].toStdString());
    }
    if (command == QLatin1String("--show") || command == QLatin1String("--reset")) {
        if (extra != 0) {
            return Misused(command.toStdString() + " takes no arguments");
        }
        return command == QLatin1String("--show") ? Show(*settings) : Reset(*settings);
    }
    return Misused("unknown option " + command.toStdString());
}
