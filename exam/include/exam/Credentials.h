// The operator sign-in's question: do the two typed texts match OperatorCredentials?
// Where the credentials are kept is the implementer's business; the engine only asks.
#pragma once

#include <string_view>

namespace exam {

class Credentials {
public:
    virtual ~Credentials() = default;
    // Whole texts, character for character (UTF-8).
    [[nodiscard]] virtual bool Accepts(std::string_view user, std::string_view password) const = 0;
};

// This edition's configuration: the user name and the password are both empty.
class EmptyCredentials final : public Credentials {
public:
    [[nodiscard]] bool Accepts(std::string_view user, std::string_view password) const override {
        return user.empty() && password.empty();
    }
};

} // namespace exam
