// Reference counting and messages shared by every toolkit object.
//
// An object starts with one reference, which belongs to whoever called `new`. `remember` adds a
// reference, `forget` drops one and deletes the object at zero. A container that is handed a view
// takes over that first reference.
#pragma once

#include <cstdint>
#include <utility>

namespace VSTGUI {

using IdStringPtr = const char*;
using UTF8StringPtr = const char*;

enum CMessageResult
{
	kMessageUnknown = 0,
	kMessageNotified = 1,
};

class IReference
{
public:
	virtual ~IReference () = default;
	virtual void remember () = 0;
	virtual void forget () = 0;
};

class ReferenceCounted : virtual public IReference
{
public:
	ReferenceCounted () = default;
	ReferenceCounted (const ReferenceCounted&) : refCount (1) {}
	ReferenceCounted& operator= (const ReferenceCounted&) { return *this; }

	void remember () override { ++refCount; }
	void forget () override
	{
		if (--refCount == 0)
		{
			beforeDelete ();
			delete this;
		}
	}
	int32_t getNbReference () const { return refCount; }

protected:
	virtual void beforeDelete () {}

private:
	int32_t refCount {1};
};

class CBaseObject : public ReferenceCounted
{
public:
	/** Receives messages such as timer ticks; answers whether it understood the message. */
	virtual CMessageResult notify (CBaseObject* /*sender*/, IdStringPtr /*message*/) { return kMessageUnknown; }
};

/** Holds one reference to a reference-counted object. */
template <typename T> class SharedPointer
{
public:
	SharedPointer () noexcept = default;
	SharedPointer (std::nullptr_t) noexcept {}
	SharedPointer (T* object, bool rememberObject = true) noexcept : object (object)
	{
		if (object && rememberObject)
			object->remember ();
	}
	SharedPointer (const SharedPointer& other) noexcept : SharedPointer (other.object) {}
	SharedPointer (SharedPointer&& other) noexcept : object (std::exchange (other.object, nullptr)) {}
	template <typename U> SharedPointer (const SharedPointer<U>& other) noexcept : SharedPointer (other.get ()) {}
	~SharedPointer () noexcept
	{
		if (object)
			object->forget ();
	}

	SharedPointer& operator= (const SharedPointer& other) noexcept { return *this = other.object; }
	SharedPointer& operator= (SharedPointer&& other) noexcept
	{
		if (this != &other)
		{
			if (object)
				object->forget ();
			object = std::exchange (other.object, nullptr);
		}
		return *this;
	}
	SharedPointer& operator= (T* other) noexcept
	{
		if (other != object)
		{
			if (other)
				other->remember ();
			if (object)
				object->forget ();
			object = other;
		}
		return *this;
	}

	T* get () const noexcept { return object; }
	T* operator->() const noexcept { return object; }
	T& operator* () const noexcept { return *object; }
	operator T* () const noexcept { return object; }
	explicit operator bool () const noexcept { return object != nullptr; }

private:
	T* object {nullptr};
};

/** Wraps a freshly created object without adding a reference. */
template <typename T> SharedPointer<T> owned (T* object) noexcept
{
	return SharedPointer<T> (object, false);
}

template <typename T> SharedPointer<T> shared (T* object) noexcept
{
	return SharedPointer<T> (object, true);
}

template <typename T, typename... Args> SharedPointer<T> makeOwned (Args&&... args)
{
	return owned (new T (std::forward<Args> (args)...));
}

} // namespace VSTGUI
