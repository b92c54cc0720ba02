// Parameter blocks: the in-order memory layout through which reflected functions, events and dynamic
// delegates pass their arguments, and the traits that read a member function's signature.
#pragma once

#include "Core/CoreTypes.h"

#include <array>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

template <typename... T>
struct TTypeList
{
    static constexpr int32 Num = sizeof...(T);
};

/** Where each of T... sits in a block: in order, each at its alignment. */
template <typename... T>
struct TParmLayout
{
    static constexpr int32 Count = sizeof...(T);
    static constexpr std::array<int32, sizeof...(T)> Offsets = []
    {
        std::array<int32, sizeof...(T)> Result{};
        int32 Offset = 0;
        int32 Index = 0;
        ((Offset = (Offset + static_cast<int32>(alignof(T)) - 1) / static_cast<int32>(alignof(T)) *
                   static_cast<int32>(alignof(T)),
          Result[static_cast<SIZE_T>(Index++)] = Offset, Offset += static_cast<int32>(sizeof(T))),
         ...);
        return Result;
    }();
    static constexpr int32 Alignment = []
    {
        int32 Max = 1;
        ((Max = alignof(T) > static_cast<SIZE_T>(Max) ? static_cast<int32>(alignof(T)) : Max), ...);
        return Max;
    }();
    static constexpr int32 Size = []
    {
        int32 End = 0;
        if constexpr (sizeof...(T) > 0)
        {
            constexpr std::array<int32, sizeof...(T)> Offs = Offsets;
            constexpr std::array<int32, sizeof...(T)> Sizes{static_cast<int32>(sizeof(T))...};
            End = Offs[sizeof...(T) - 1] + Sizes[sizeof...(T) - 1];
        }
        return (End + Alignment - 1) / Alignment * Alignment;
    }();
};

/** A unique address per type, to compare signatures at run time. */
template <typename T>
struct TTypeTag
{
    static constexpr char Tag = 0;
};
template <typename T>
inline const void* GetTypeTag()
{
    return &TTypeTag<std::decay_t<T>>::Tag;
}

/** An owning block of values T... in the layout above. */
template <typename... T>
class TParmBlock
{
public:
    using Layout = TParmLayout<T...>;

    /** Default-constructs every value. */
    TParmBlock() { ConstructDefaults(std::index_sequence_for<T...>()); }
    /** Constructs the values from the arguments (fewer arguments leave the rest default-constructed). */
    template <typename... ArgsT>
    explicit TParmBlock(std::in_place_t, ArgsT&&... Args)
    {
        ConstructFrom(std::index_sequence_for<T...>(), std::forward<ArgsT>(Args)...);
    }
    ~TParmBlock() { Destruct(std::index_sequence_for<T...>()); }
    TParmBlock(const TParmBlock&) = delete;
    TParmBlock& operator=(const TParmBlock&) = delete;

    void* Data() { return Storage; }
    template <SIZE_T I>
    auto& Get()
    {
        using Element = std::tuple_element_t<I, std::tuple<T...>>;
        return *std::launder(reinterpret_cast<Element*>(Storage + Layout::Offsets[I]));
    }

private:
    template <SIZE_T... I>
    void ConstructDefaults(std::index_sequence<I...>)
    {
        ((::new (Storage + Layout::Offsets[I]) T()), ...);
    }
    template <SIZE_T... I, typename... ArgsT>
    void ConstructFrom(std::index_sequence<I...>, ArgsT&&... Args)
    {
        [[maybe_unused]] auto ArgsTuple = std::forward_as_tuple(std::forward<ArgsT>(Args)...);
        ((ConstructOne<I>(ArgsTuple)), ...);
    }
    template <SIZE_T I, typename TupleT>
    void ConstructOne(TupleT& Args)
    {
        using Element = std::tuple_element_t<I, std::tuple<T...>>;
        if constexpr (I < std::tuple_size_v<TupleT>)
        {
            ::new (Storage + Layout::Offsets[I]) Element(std::get<I>(Args));
        }
        else
        {
            ::new (Storage + Layout::Offsets[I]) Element();
        }
    }
    template <SIZE_T... I>
    void Destruct(std::index_sequence<I...>)
    {
        ((Get<I>().~T()), ...);
    }

    alignas(Layout::Alignment) uint8 Storage[Layout::Size > 0 ? Layout::Size : 1];
};

/** Reads the class, result and parameters of a member or static function pointer. */
template <typename F>
struct TFunctionTraits;

template <typename C, typename R, typename... A>
struct TFunctionTraits<R (C::*)(A...)>
{
    using Class = C;
    using Result = R;
    using Params = TTypeList<A...>;
    static constexpr bool bConst = false;
    static constexpr bool bStatic = false;
};
template <typename C, typename R, typename... A>
struct TFunctionTraits<R (C::*)(A...) const>
{
    using Class = C;
    using Result = R;
    using Params = TTypeList<A...>;
    static constexpr bool bConst = true;
    static constexpr bool bStatic = false;
};
template <typename R, typename... A>
struct TFunctionTraits<R (*)(A...)>
{
    using Class = void;
    using Result = R;
    using Params = TTypeList<A...>;
    static constexpr bool bConst = false;
    static constexpr bool bStatic = true;
};

/** The block types of a signature: decayed parameters, then the result unless it is void. */
template <typename R, typename... A>
struct TBlockOf
{
    using Type = TParmBlock<std::decay_t<A>..., R>;
    using LayoutType = TParmLayout<std::decay_t<A>..., R>;
};
template <typename... A>
struct TBlockOf<void, A...>
{
    using Type = TParmBlock<std::decay_t<A>...>;
    using LayoutType = TParmLayout<std::decay_t<A>...>;
};

namespace ParmBlockDetail
{
template <typename T>
T& ReadParm(void* Parms, int32 Offset)
{
    return *std::launder(reinterpret_cast<T*>(static_cast<uint8*>(Parms) + Offset));
}

template <auto Fn, typename R, typename... A, SIZE_T... I>
void InvokeFromBlock(void* Context, void* Parms, TTypeList<A...>, std::index_sequence<I...>)
{
    using Traits = TFunctionTraits<decltype(Fn)>;
    using Layout = typename TBlockOf<R, A...>::LayoutType;
    auto Call = [&]() -> decltype(auto)
    {
        if constexpr (Traits::bStatic)
        {
            (void)Context;
            return Fn(ReadParm<std::decay_t<A>>(Parms, Layout::Offsets[I])...);
        }
        else
        {
            using C = typename Traits::Class;
            return (static_cast<C*>(Context)->*Fn)(ReadParm<std::decay_t<A>>(Parms, Layout::Offsets[I])...);
        }
    };
    if constexpr (std::is_void_v<R>)
    {
        Call();
    }
    else
    {
        ReadParm<R>(Parms, Layout::Offsets[sizeof...(A)]) = Call();
    }
}

template <auto Fn, typename R, typename... A>
void InvokeFromBlockList(void* Context, void* Parms, TTypeList<A...> List)
{
    InvokeFromBlock<Fn, R>(Context, Parms, List, std::index_sequence_for<A...>());
}
} // namespace ParmBlockDetail

/**
 * Calls Fn on Context with its arguments read from a parameter block of Fn's own layout; the result goes to
 * its slot after the parameters. Context is the object for member functions and ignored for static ones.
 */
template <auto Fn>
void InvokeWithParmBlock(void* Context, void* Parms)
{
    using Traits = TFunctionTraits<decltype(Fn)>;
    ParmBlockDetail::InvokeFromBlockList<Fn, typename Traits::Result>(Context, Parms,
                                                                      typename Traits::Params());
}

namespace ParmBlockDetail
{
template <typename... P, typename... F, SIZE_T... I>
constexpr bool IsPrefix(TTypeList<P...>, TTypeList<F...>, std::index_sequence<I...>)
{
    if constexpr (sizeof...(P) > sizeof...(F))
    {
        return false;
    }
    else
    {
        return (std::is_same_v<std::decay_t<P>, std::decay_t<std::tuple_element_t<I, std::tuple<F...>>>> &&
                ...);
    }
}
} // namespace ParmBlockDetail

/** True when the decayed types of Prefix are the first ones of Full. */
template <typename Prefix, typename Full>
struct TIsParmPrefix;
template <typename... P, typename... F>
struct TIsParmPrefix<TTypeList<P...>, TTypeList<F...>>
{
    static constexpr bool Value =
        ParmBlockDetail::IsPrefix(TTypeList<P...>(), TTypeList<F...>(), std::index_sequence_for<P...>());
};
