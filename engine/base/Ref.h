// Shared ownership for everything in a scene. An Object counts its owners, a Ref is one owner, and make()
// is the only way to create one on the heap. The count is not atomic: objects belong to the game's thread.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { --live_; }

    // Whether anybody but the one who asks owns it.
    bool isShared() const { return owners_ > 1; }

    // How many objects exist right now; a number that keeps rising is a leak.
    static std::size_t liveCount() { return live_; }

protected:
    Object() { ++live_; }

private:
    template <class T>
    friend class Ref;

    void retain() const { ++owners_; }
    void release() const;

    // Starts at one for the creator, so a constructor may hand out `this`, and an object that is a member
    // or a static is never deleted by a Ref.
    mutable int owners_ = 1;
    static inline std::size_t live_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Becomes one more owner of an object that already has one.
    Ref(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(Ref<U> other) : object_(std::exchange(other.object_, nullptr)) {}
    ~Ref() {
        if (object_) object_->release();
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const Ref& other) const = default;
    bool operator==(const T* other) const { return object_ == other; }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }

private:
    template <class U>
    friend class Ref;
    template <class U, class... Args>
    friend Ref<U> make(Args&&... args);

    T* object_ = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    Ref<T> first;
    first.object_ = new T(std::forward<Args>(args)...);
    return first;
}

// The engine opens one of these around every call into the game: a handler, a call-back, a scheduled step.
// Nodes removed during the call stay alive until it returns, so it may remove anything, itself included.
class CallScope {
public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    // Lets go of the object when the outermost scope ends, or at once when there is none.
    static void releaseAfterCall(Ref<Object> object);
};

}  // namespace engine
