// The game's finished-piece records as the original game declared them: global
// namespace, fields in this order. Compiled into a library named "Kivo" (and,
// for one reference file, into a library of another name).
using System;
using System.Collections.Generic;

[Serializable]
public class SimpleData
{
    public SerializableVector3[] pos;
    public SerializableColor32[] colors;
    public float offsetX;
    public float offsetY;
    public FluorescentCombinedData fluroscentCombinedData;
    public bool hasTransparency;
}

[Serializable]
public class FluorescentCombinedData
{
    public Dictionary<string, List<SerializableVector3Color32>> combinedData;
}

[Serializable]
public struct SerializableVector3
{
    public float x;
    public float y;
    public float z;
}

[Serializable]
public struct SerializableColor32
{
    public byte r;
    public byte g;
    public byte b;
    public byte a;
}

[Serializable]
public struct SerializableVector3Color32
{
    public SerializableVector3 serializableVector3;
    public SerializableColor32 serializableColor32;
}
