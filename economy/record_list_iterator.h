#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace bm {

// Iterates the records of a list that owns each record through a unique_ptr (so records keep
// their addresses), handing out the records themselves. Record is the owned type, possibly const.
template <class Record>
class RecordListIterator {
public:
    using Owned = std::remove_const_t<Record>;
    using Inner = typename std::vector<std::unique_ptr<Owned>>::const_iterator;
    using iterator_category = std::forward_iterator_tag;
    using value_type = Owned;
    using difference_type = std::ptrdiff_t;
    using pointer = Record*;
    using reference = Record&;

    RecordListIterator() = default;
    explicit RecordListIterator(Inner inner) : inner_(inner) {}
    reference operator*() const { return **inner_; }
    pointer operator->() const { return inner_->get(); }
    RecordListIterator& operator++() {
        ++inner_;
        return *this;
    }
    RecordListIterator operator++(int) {
        RecordListIterator copy = *this;
        ++inner_;
        return copy;
    }
    friend bool operator==(const RecordListIterator& a, const RecordListIterator& b) { return a.inner_ == b.inner_; }

private:
    Inner inner_{};
};

}  // namespace bm
