// A multicast notification, shared by the game's components and the platform services whose
// events the game subscribes to.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A multicast notification. Handlers added or removed while it is raised take effect from the
// next raise, except that a removed handler is not called any more.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id to remove the handler with.
    int Add(Handler handler) {
        const int id = ++m_LastId;
        m_Handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void Remove(int id) {
        std::erase_if(m_Handlers, [id](const Entry& entry) { return entry.id == id; });
    }
    size_t count() const { return m_Handlers.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = m_Handlers;
        for (const Entry& entry : snapshot) {
            if (IsSubscribed(entry.id)) {
                (*entry.handler)(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };
    bool IsSubscribed(int id) const {
        for (const Entry& entry : m_Handlers) {
            if (entry.id == id) {
                return true;
            }
        }
        return false;
    }

    std::vector<Entry> m_Handlers;
    int m_LastId = 0;
};

}  // namespace engine
