// Counts the dialogs, formations, seas and cannons that a run has come to.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace dorvane::soak {

class Coverage {
public:
    Coverage();

    // Looks at the running game. Whatever has stayed since the last look is not counted again.
    void look();
    void print(std::FILE* out) const;
    // Their names with commas between; empty when everything was reached.
    std::string missing() const;

private:
    struct Tally {
        static constexpr int kNone = -1;

        void see(int index);

        std::string kind;
        std::vector<std::string> names{};
        std::vector<int> counts{};
        int current = kNone;
    };

    Tally dialogs_{"dialog"};
    Tally formations_{"formation"};
    Tally seas_{"sea"};
    Tally cannons_{"cannon"};
};

}  // namespace dorvane::soak
