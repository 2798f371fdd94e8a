#pragma once

// The one object of a kind that the running application lends to the code below it: the
// application context installs its objects for as long as it lives, and each kind's static
// accessors (the names the screens call) reach them through here. The newest lease holds;
// when it ends, nothing is installed any more, so a test's context leaves nothing behind,
// and an older lease that ends after a newer one began takes nothing with it.
template<class T>
class Installed
{
public:
    [[nodiscard]] static T *get() { return s_object; }

    class Lease
    {
    public:
        explicit Lease(T *object)
            : m_object(object)
        {
            s_object = object;
        }
        ~Lease()
        {
            if (s_object == m_object)
                s_object = nullptr;
        }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;

    private:
        T *m_object;
    };

private:
    static inline T *s_object = nullptr;
};
