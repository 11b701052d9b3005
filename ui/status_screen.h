#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bm {
class Node;
}

namespace bm::ui {

class Image;
class Panel;
class Text;
class TextSource;

// A status panel with a picture and a text, shown over a list while it loads or when it cannot
// be reached (the stock list uses it while its table downloads). The pictures and translation
// ids are set where the panel is placed.
class StatusScreen final : public Behavior {
public:
    enum class Status : std::int32_t { Loading = 0, NoInternetConnection = 1, None = 2 };

    explicit StatusScreen(const TextSource& texts) : texts_(texts) {}

    // Loading and NoInternetConnection show the panel with their picture and the translation of
    // their id; None hides the picture, empties the text and hides the panel.
    void SetStatus(Status currentStatus);
    Status CurrentStatus() const { return status_; }

    Image* picture = nullptr;
    Text* text = nullptr;
    std::string loadingPicture = "Images/Icons/StatusLoading";
    std::string noInternetPicture = "Images/Icons/StatusNoInternet";
    std::string translationIdLoading = "StatusLoading";
    std::string translationIdNoInternet = "StatusNoInternetConnection";

private:
    const TextSource& texts_;
    Status status_ = Status::None;
};

inline constexpr std::string_view kStatusScreenName = "StatusScreen";

// The panel (named `name`, at rect in the parent) with its picture ("picture") above its text
// ("text"); it starts hidden, as status None.
StatusScreen& BuildStatusScreen(Node& parent, const TextSource& texts, Rect rect,
                                std::string name = std::string(kStatusScreenName));

}  // namespace bm::ui
