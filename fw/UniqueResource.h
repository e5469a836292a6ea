#pragma once
// One holder for every owned handle: UniqueResource<Traits> owns one handle and closes
// it on exit, on reset and when it is assigned another. A traits struct describes a
// kind of handle:
//     struct Traits {
//         using Handle = ...;
//         static Handle Invalid();    // the value that owns nothing
//         void Close(Handle h) const; // never called with Invalid()
//     };
// Close may use state kept in the traits object (the window a device context came
// from, the device context an object was selected into); it moves with the handle.
#include <utility>

template <class Traits>
class UniqueResource {
public:
    using Handle = typename Traits::Handle;

    UniqueResource() noexcept : h_(Traits::Invalid()) {}
    explicit UniqueResource(Handle h, Traits traits = Traits()) noexcept : h_(h), traits_(std::move(traits)) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& o) noexcept : h_(o.release()), traits_(std::move(o.traits_)) {}
    UniqueResource& operator=(UniqueResource&& o) noexcept
    {
        if (this != &o) {
            Handle h = o.release();
            reset();
            traits_ = std::move(o.traits_);
            h_ = h;
        }
        return *this;
    }
    ~UniqueResource() { reset(); }

    Handle get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::Invalid(); }
    // Gives up ownership without closing.
    Handle release() noexcept { return std::exchange(h_, Traits::Invalid()); }
    // Closes the handle held, if any, and holds h.
    void reset(Handle h = Traits::Invalid()) noexcept
    {
        if (h_ != Traits::Invalid()) traits_.Close(h_);
        h_ = h;
    }

private:
    Handle h_;
    Traits traits_;
};
