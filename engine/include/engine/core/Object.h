// Reference-counted objects and the handles that own them.
//
// Every engine object (nodes, actions, textures, layout managers...) derives from Object and is
// owned through Ref<T>, an intrusive counted handle. Nobody calls retain/release by hand: a Ref
// retains on copy and releases on destruction, and the object deletes itself when the last Ref
// goes. WeakRef<T> observes an object without owning it and reads as null once the object is
// gone, which is how callbacks that may outlive their target become safe no-ops.
//
// Everything runs on the main thread, so the counts are plain integers.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

namespace detail {
// Shared by an object and its weak handles; outlives the object while weak handles remain.
struct Liveness {
    int weakCount = 0;
    bool alive = true;
};
void retain(const Object* object);
void release(const Object* object);
Liveness* liveness(const Object* object);
}  // namespace detail

/// Base of every counted engine object.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Number of strong handles that currently own this object.
    int referenceCount() const { return references_; }

  private:
    friend void detail::retain(const Object*);
    friend void detail::release(const Object*);
    friend detail::Liveness* detail::liveness(const Object*);

    mutable int references_ = 0;
    mutable detail::Liveness* liveness_ = nullptr;
};

/// Strong counted handle. Null by default.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Takes shared ownership of a raw object (e.g. `this`, or a node found in the tree).
    explicit Ref(T* object) : object_(object) { acquire(); }
    Ref(const Ref& other) : object_(other.object_) { acquire(); }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : object_(other.get()) {
        acquire();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : object_(other.detach()) {}
    ~Ref() { drop(); }

    Ref& operator=(const Ref& other) {
        Ref(other).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref(std::move(other)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        drop();
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const {
        assert(object_ && "dereferencing an empty Ref");
        return object_;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return object_ != nullptr; }
    void swap(Ref& other) noexcept { std::swap(object_, other.object_); }

    /// Gives up ownership without releasing; used only by converting moves.
    T* detach() { return std::exchange(object_, nullptr); }

  private:
    void acquire() {
        if (object_)
            detail::retain(object_);
    }
    void drop() {
        if (T* object = std::exchange(object_, nullptr))
            detail::release(object);
    }
    T* object_ = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
    return a.get() == b.get();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}
template <class T>
bool operator==(const Ref<T>& a, const T* b) {
    return a.get() == b;
}

/// Allocates a new counted object and hands out its first handle.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

/// Checked downcast of a handle; empty when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.get()));
}

/// Non-owning handle that becomes null when its object is destroyed.
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* object) { reset(object); }
    WeakRef(const Ref<T>& object) { reset(object.get()); }
    WeakRef(const WeakRef& other) { reset(other.get()); }
    WeakRef& operator=(const WeakRef& other) {
        reset(other.get());
        return *this;
    }
    ~WeakRef() { reset(nullptr); }

    /// The object, or null once it has been destroyed.
    T* get() const { return (liveness_ && liveness_->alive) ? object_ : nullptr; }
    /// A strong handle, empty once the object has been destroyed.
    Ref<T> lock() const { return Ref<T>(get()); }
    bool expired() const { return get() == nullptr; }

  private:
    void reset(T* object) {
        if (liveness_ && --liveness_->weakCount == 0 && !liveness_->alive)
            delete liveness_;
        object_ = object;
        liveness_ = object ? detail::liveness(object) : nullptr;
        if (liveness_)
            ++liveness_->weakCount;
    }
    T* object_ = nullptr;
    detail::Liveness* liveness_ = nullptr;
};

}  // namespace engine
