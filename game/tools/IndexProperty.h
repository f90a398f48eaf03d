#pragma once
// A generic indexed property built from a getter and a setter.
#include <functional>
#include <stdexcept>

class ArgumentNullError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

template <class I, class T>
class IndexProperty {
public:
    std::function<T(I)> getter;
    std::function<void(I, T)> setter;

    IndexProperty(std::function<T(I)> get, std::function<void(I, T)> set)
        : getter(std::move(get)), setter(std::move(set)) {
        if (!getter)
            throw ArgumentNullError("getter");
        if (!setter)
            throw ArgumentNullError("setter");
    }

    // Reading goes through the getter; assigning to the proxy goes through the setter.
    class Item {
    public:
        Item(const IndexProperty& owner, I index) : owner_(owner), index_(index) {}
        operator T() const { return owner_.getter(index_); }
        Item& operator=(const T& value) {
            owner_.setter(index_, value);
            return *this;
        }

    private:
        const IndexProperty& owner_;
        I index_;
    };
    Item operator[](I index) const { return Item(*this, index); }
};
