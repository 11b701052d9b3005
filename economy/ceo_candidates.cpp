/*
 * Turns a fixed table of names and competences into chief executives who can be hired, letting the
 * Ceo constructor draw each salary from the random source passed in.
 */
#include "economy/ceo_candidates.h"

#include <array>
#include <string_view>

namespace bm {

namespace {
// The part of a candidate that never changes; the salary is absent because every call draws it
// anew.
struct Candidate {
    std::string_view name;
    std::int32_t competence;
};

// Position i is ceoNumber i + 1; the competences are part of the game's balance.
constexpr std::array<Candidate, kCeoCandidateCount> kCandidates = {{
    {"Amelia Hartwell", 4}, {"Bruno Castellane", 3}, {"Clara Mendes", 6},   {"Dmitri Volkov", 7},
    {"Elena Sorensen", 9},  {"Farid Haddad", 8},     {"Grace Okafor", 3},   {"Henrik Lindqvist", 1},
    {"Ines Duarte", 5},     {"Jonas Weber", 8},      {"Keiko Tanaka", 5},   {"Liam O'Connell", 4},
    {"Maya Rosenthal", 2},  {"Nadia Petrova", 10},   {"Oscar Delgado", 9},  {"Priya Raman", 6},
    {"Quentin Moreau", 3},  {"Rosa Alvarez", 4},     {"Samuel Adeyemi", 5}, {"Tessa Blackwood", 2},
    {"Umar Siddiqui", 7},
}};
}  // namespace

std::vector<Ceo> GetAllCeo(Random& random) {
    std::vector<Ceo> candidates;
    candidates.reserve(kCandidates.size());
    for (std::size_t i = 0; i < kCandidates.size(); ++i) {
        // Rows are priced in table order, so moving a row changes both its number and which draw
        // sets its salary. Index 0 becomes number 1 and index 20 number 21.
        candidates.emplace_back(std::string(kCandidates[i].name), static_cast<std::int32_t>(i + 1),
                                kCandidates[i].competence, random);
    }
    return candidates;
}

}  // namespace bm
