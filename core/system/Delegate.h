#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Modules::General {

// The identity of one call target: the receiver and the method, compared by value. A delegate made from
// a lambda or another callable object has an identity of its own, shared only by its copies.
struct DelegateKey {
    const void* receiver = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    const std::type_info* methodType = nullptr;
    std::uint64_t unique = 0;

    friend bool operator==(const DelegateKey& a, const DelegateKey& b) noexcept {
        if (a.unique != b.unique) return false;
        if (a.unique != 0) return true;
        return a.receiver == b.receiver && a.method == b.method && a.methodType && b.methodType &&
               *a.methodType == *b.methodType;
    }

    template <class M>
    static DelegateKey Of(const void* receiver, M method) {
        static_assert(sizeof(M) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>));
        DelegateKey key;
        key.receiver = receiver;
        std::memcpy(key.method.data(), &method, sizeof(M));
        key.methodType = &typeid(M);
        return key;
    }
    static DelegateKey Unique() {
        static std::atomic<std::uint64_t> next{1};
        DelegateKey key;
        key.unique = next.fetch_add(1, std::memory_order_relaxed);
        return key;
    }
};

template <class Signature>
class Delegate;

// A callable with an identity (same method on the same receiver compare equal) and, once combined, an
// invocation list called in order. Immutable: Combine and Remove make new delegates.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    struct Target {
        DelegateKey key;
        std::function<R(A...)> call;
    };
    using List = std::vector<Target>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free function: identity is the function.
    Delegate(R (*function)(A...)) {
        if (function) Single(DelegateKey::Of(nullptr, function), function);
    }

    // A method on a receiver (not owned): identity is (receiver, method).
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(C* receiver, M method) {
        Single(DelegateKey::Of(static_cast<const void*>(receiver), method),
               [receiver, method](A... args) -> R { return (receiver->*method)(std::forward<A>(args)...); });
    }

    // A method on a shared receiver (kept alive by the delegate): identity is (receiver, method).
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(std::shared_ptr<C> receiver, M method) {
        const void* raw = receiver.get();
        Single(DelegateKey::Of(raw, method), [receiver = std::move(receiver), method](A... args) -> R {
            return ((*receiver).*method)(std::forward<A>(args)...);
        });
    }

    // Any other callable: a new identity.
    template <class F>
        requires(std::is_invocable_r_v<R, F&, A...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
                 !std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
    Delegate(F&& callable) {
        Single(DelegateKey::Unique(), std::function<R(A...)>(std::forward<F>(callable)));
    }

    explicit operator bool() const noexcept { return list_ && !list_->empty(); }
    std::size_t Count() const noexcept { return list_ ? list_->size() : 0; }
    const std::shared_ptr<const List>& InvocationList() const noexcept { return list_; }

    // Calls every target in order; returns the last one's result.
    R operator()(A... args) const { return Invoke(list_, args...); }

    static R Invoke(const std::shared_ptr<const List>& list, A... args) {
        if constexpr (std::is_void_v<R>) {
            if (!list) return;
            for (const auto& t : *list) t.call(args...);
        } else {
            R result{};
            if (!list) return result;
            for (const auto& t : *list) result = t.call(args...);
            return result;
        }
    }

    // Equal when the invocation lists hold equal targets in the same order.
    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (a.Count() != b.Count()) return false;
        for (std::size_t i = 0; i < a.Count(); ++i)
            if (!((*a.list_)[i].key == (*b.list_)[i].key)) return false;
        return true;
    }

    // a's targets, then b's.
    static Delegate Combine(const Delegate& a, const Delegate& b) {
        if (!b) return a;
        if (!a) return b;
        auto list = std::make_shared<List>(*a.list_);
        list->insert(list->end(), b.list_->begin(), b.list_->end());
        return Delegate(std::move(list));
    }

    // a without the last occurrence of b's invocation list (as a run of targets); a when it holds none.
    static Delegate Remove(const Delegate& a, const Delegate& b) {
        if (!a || !b) return a;
        auto list = RemoveFrom(a.list_, *b.list_);
        if (list == a.list_) return a;
        return Delegate(std::move(list));
    }

    static std::shared_ptr<const List> RemoveFrom(const std::shared_ptr<const List>& from, const List& what) {
        if (!from || what.empty() || what.size() > from->size()) return from;
        for (std::size_t start = from->size() - what.size() + 1; start-- > 0;) {
            bool match = true;
            for (std::size_t j = 0; j < what.size() && match; ++j) match = (*from)[start + j].key == what[j].key;
            if (!match) continue;
            if (from->size() == what.size()) return nullptr;
            auto list = std::make_shared<List>();
            list->reserve(from->size() - what.size());
            list->insert(list->end(), from->begin(), from->begin() + static_cast<std::ptrdiff_t>(start));
            list->insert(list->end(), from->begin() + static_cast<std::ptrdiff_t>(start + what.size()), from->end());
            return list;
        }
        return from;
    }

    // The same targets (same identities) with their results passed through `convert`; lets a typed
    // callable be seen through an untyped signature and still compare equal to other such views.
    template <class R2, class Convert>
    static Delegate ConvertFrom(const Delegate<R2(A...)>& from, Convert convert) {
        if (!from) return {};
        auto list = std::make_shared<List>();
        for (const auto& target : *from.InvocationList())
            list->push_back(Target{target.key, [call = target.call, convert](A... args) -> R {
                                       return convert(call(std::forward<A>(args)...));
                                   }});
        return Delegate(std::move(list));
    }

    Delegate& operator+=(const Delegate& other) { return *this = Combine(*this, other); }
    Delegate& operator-=(const Delegate& other) { return *this = Remove(*this, other); }

private:
    explicit Delegate(std::shared_ptr<const List> list) : list_(std::move(list)) {}

    void Single(DelegateKey key, std::function<R(A...)> call) {
        auto list = std::make_shared<List>();
        list->push_back(Target{key, std::move(call)});
        list_ = std::move(list);
    }

    std::shared_ptr<const List> list_;
};

// The common "parameterless call without result".
using Action = Delegate<void()>;

}  // namespace Modules::General
