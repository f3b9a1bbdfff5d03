#pragma once
// Multicast events. Handlers run in the order they were added. A handler added as (object, method) is
// removed by the same pair; one bound to an engine object is skipped once that object is destroyed.
// Adding or removing handlers while the event is being raised is safe: a handler added during a raise
// first runs on the next raise, one removed during a raise is not called any more in it.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using Action = std::function<void()>;

template <class... Args>
class Event {
 public:
  using HandlerId = uint64_t;

  template <class T>
  HandlerId Add(T* object, void (T::*method)(Args...)) {
    auto h = std::make_shared<Handler>();
    h->fn = [object, method](Args... args) { (object->*method)(args...); };
    h->key = MakeKey(object, method);
    h->hasKey = true;
    if constexpr (std::is_base_of_v<Object, T>) h->life = static_cast<const Object*>(object)->LifeToken();
    return Push(std::move(h));
  }

  // A free function or lambda; optionally tied to the lifetime of an engine object.
  HandlerId Add(std::function<void(Args...)> fn, const Object* lifetime = nullptr) {
    auto h = std::make_shared<Handler>();
    h->fn = std::move(fn);
    if (lifetime) h->life = lifetime->LifeToken();
    return Push(std::move(h));
  }

  // Removes the most recently added handler with this (object, method) pair, if any.
  template <class T>
  bool Remove(T* object, void (T::*method)(Args...)) {
    const Key key = MakeKey(object, method);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->hasKey && (*it)->key == key) {
        (*it)->removed = true;
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  bool Remove(HandlerId id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        handlers_.erase(it);
        return true;
      }
    }
    return false;
  }

  void Raise(Args... args) {
    if (handlers_.empty()) return;
    const auto snapshot = handlers_;
    for (const auto& h : snapshot) {
      if (h->removed) continue;
      if (h->life && !*h->life) continue;
      h->fn(args...);
    }
    Prune();
  }

  void Clear() {
    for (auto& h : handlers_) h->removed = true;
    handlers_.clear();
  }
  // Live handlers (those of destroyed objects are not counted).
  size_t Count() const {
    size_t n = 0;
    for (const auto& h : handlers_)
      if (!h->life || *h->life) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Key {
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const Key&) const = default;
  };
  struct Handler {
    std::function<void(Args...)> fn;
    Key key;
    bool hasKey = false;
    bool removed = false;
    std::shared_ptr<bool> life;
    HandlerId id = 0;
  };

  template <class T, class M>
  static Key MakeKey(T* object, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "member pointer too large for the event key");
    Key k;
    k.object = object;
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }

  HandlerId Push(std::shared_ptr<Handler> h) {
    h->id = ++nextId_;
    handlers_.push_back(std::move(h));
    return nextId_;
  }

  void Prune() {
    std::erase_if(handlers_, [](const std::shared_ptr<Handler>& h) { return h->life && !*h->life; });
  }

  std::vector<std::shared_ptr<Handler>> handlers_;
  HandlerId nextId_ = 0;
};

}  // namespace engine
