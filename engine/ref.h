#pragma once
// Intrusive reference counting: the one ownership model of the engine.
//
// An object that derives from Ref is owned by every RefPtr that points at it and
// dies when the last one lets go. Parents hold their children through RefPtr, the
// ordered RefVector holds its elements, and `create` functions hand out a RefPtr
// that the first owner keeps. Everything else (card lists, listeners, the action
// manager) refers with plain pointers and must not outlive an owner.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    int referenceCount() const { return refs_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    int refs_ = 0;
};

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.p_ == b; }

  private:
    T* p_ = nullptr;
};

// The ordered reference-counted object array: holds a reference to each element.
template <class T>
class RefVector {
  public:
    using value_type = RefPtr<T>;

    void pushBack(T* item) { items_.emplace_back(item); }
    void insert(std::size_t index, T* item) {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<T>(item));
    }
    void erase(std::size_t index) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Removes the first entry that is `item`; returns whether one was found.
    bool eraseObject(const T* item) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].get() == item) {
                erase(i);
                return true;
            }
        }
        return false;
    }
    void popBack() { items_.pop_back(); }
    void clear() { items_.clear(); }
    void reserve(std::size_t n) { items_.reserve(n); }
    void swap(std::size_t a, std::size_t b) { std::swap(items_[a], items_[b]); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(std::size_t i) const { return items_.at(i).get(); }
    T* operator[](std::size_t i) const { return items_[i].get(); }
    T* front() const { return items_.front().get(); }
    T* back() const { return items_.back().get(); }
    // Position of `item`, or -1.
    long indexOf(const T* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return static_cast<long>(i);
        return -1;
    }
    bool contains(const T* item) const { return indexOf(item) >= 0; }

    // Iteration yields plain pointers: walking the array never changes who owns what.
    class const_iterator {
      public:
        using inner = typename std::vector<RefPtr<T>>::const_iterator;
        explicit const_iterator(inner it) : it_(it) {}
        T* operator*() const { return it_->get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }

      private:
        inner it_;
    };
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

  private:
    std::vector<RefPtr<T>> items_;
};

}  // namespace engine
