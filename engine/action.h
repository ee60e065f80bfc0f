/*
 * Stores a callable behind a table of plain functions made for its concrete type, so that
 * SmallFunction can call, move, copy and destroy it without knowing that type. ops_ points to the
 * table and doubles as the empty mark: it is set once a callable is in place and cleared once it
 * is gone. The table's heap flag tells which member of the union is in use, the buffer or the
 * pointer.
 */
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A callable kept in a small inline buffer: captures up to kInlineBytes cost no heap.
// Larger captures fall back to the heap (once, when the callable is made).
template <class Sig>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
 public:
  static constexpr std::size_t kInlineBytes = 40;

  SmallFunction() noexcept = default;
  SmallFunction(std::nullptr_t) noexcept {}  // NOLINT

  // The check on D keeps this template from taking over copies and moves, which would wrap one
  // SmallFunction inside another.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  SmallFunction(F&& f) {  // NOLINT: implicit from lambdas, like std::function
    Emplace<D>(std::forward<F>(f));
  }

  SmallFunction(const SmallFunction& o) { CopyFrom(o); }
  SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
  SmallFunction& operator=(const SmallFunction& o) {
    // Self-assignment must be caught: Reset would destroy the callable before it could be copied.
    if (this != &o) {
      Reset();
      CopyFrom(o);
    }
    return *this;
  }
  SmallFunction& operator=(SmallFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~SmallFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }

  R operator()(Args... args) const {
    // An empty function does nothing, or returns a value-initialized R: 0 for an int.
    if (!ops_) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return ops_->call(const_cast<void*>(Target()), std::forward<Args>(args)...);
  }

  void Reset() noexcept {
    if (ops_) {
      ops_->destroy(this);
      ops_ = nullptr;
    }
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*destroy)(SmallFunction*) noexcept;
    void (*move)(SmallFunction* to, SmallFunction* from) noexcept;
    void (*copy)(SmallFunction* to, const SmallFunction* from);
    bool heap;
  };

  // A lambda capturing five 8-byte pointers takes 40 bytes and fits; a sixth sends it to the heap.
  // A callable whose move might throw goes there too, since moving a SmallFunction is noexcept and
  // a heap move only hands over the pointer.
  template <class D>
  static constexpr bool kFitsInline =
      sizeof(D) <= kInlineBytes &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

  template <class D, class F>
  void Emplace(F&& f) {
    if constexpr (kFitsInline<D>) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
    } else {
      heap_ = new D(std::forward<F>(f));
    }
    // Set last: if building D throws, ops_ stays null and nothing is destroyed later.
    ops_ = &OpsFor<D>::value;
  }

  template <class D>
  struct OpsFor {
    static D* Get(void* p) { return static_cast<D*>(p); }
    static R Call(void* p, Args&&... args) {
      return (*static_cast<D*>(p))(std::forward<Args>(args)...);
    }
    static void Destroy(SmallFunction* self) noexcept {
      if constexpr (kFitsInline<D>) {
        std::launder(reinterpret_cast<D*>(self->buf_))->~D();
      } else {
        delete static_cast<D*>(self->heap_);
      }
    }
    static void Move(SmallFunction* to, SmallFunction* from) noexcept {
      if constexpr (kFitsInline<D>) {
        D* src = std::launder(reinterpret_cast<D*>(from->buf_));
        ::new (static_cast<void*>(to->buf_)) D(std::move(*src));
        src->~D();
      } else {
        to->heap_ = from->heap_;
        from->heap_ = nullptr;
      }
    }
    static void Copy(SmallFunction* to, const SmallFunction* from) {
      // Copyability is tested here and not in the constructor, so move-only callables can be
      // stored; copying one ends the process.
      if constexpr (std::is_copy_constructible_v<D>) {
        to->template Emplace<D>(*static_cast<const D*>(from->Target()));
      } else {
        (void)to;
        (void)from;
        std::fputs("engine::SmallFunction: copy of a move-only callable\n", stderr);
        std::abort();
      }
    }
    static constexpr Ops value{&Call, &Destroy, &Move, &Copy, !kFitsInline<D>};
  };

  const void* Target() const { return ops_->heap ? heap_ : static_cast<const void*>(buf_); }

  void MoveFrom(SmallFunction& o) noexcept {
    if (o.ops_) {
      o.ops_->move(this, &o);
      ops_ = o.ops_;
      // The source is now empty, so its destructor doesn't touch the callable that has moved.
      o.ops_ = nullptr;
    }
  }
  void CopyFrom(const SmallFunction& o) {
    if (o.ops_) o.ops_->copy(this, &o);
  }

  const Ops* ops_ = nullptr;
  union {
    alignas(std::max_align_t) unsigned char buf_[kInlineBytes];
    void* heap_;
  };
};

using Action = SmallFunction<void()>;
template <class T>
using Action1 = SmallFunction<void(T)>;
template <class T1, class T2>
using Action2 = SmallFunction<void(T1, T2)>;

}  // namespace engine
