// Observer pattern: an Observable<T> tells every registered Observer<T>
// about a new value, first registered first. Observers are not owned and
// must outlive the notifications; there is no removal.
#pragma once

#include <vector>

namespace kw {

template <typename T>
class Observer {
public:
    virtual ~Observer() = default;
    virtual void notify(const T& value) = 0;
};

template <typename T>
class Observable {
public:
    virtual ~Observable() = default;

    void addObserver(Observer<T>* observer) { observers.push_back(observer); }

    void notifyObservers(const T& value) {
        for (Observer<T>* o : observers) o->notify(value);
    }

private:
    std::vector<Observer<T>*> observers;
};

}  // namespace kw
