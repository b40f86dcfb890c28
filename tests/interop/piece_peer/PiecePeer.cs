// The standard formatter's side of the piece-file checks.
//   PiecePeer.exe write DIR    writes every reference case as DIR/NAME.bytes and its values as DIR/NAME.txt
//   PiecePeer.exe dump FILE... reads each FILE, writes its values to FILE.txt and
//                              what the formatter writes for them to FILE.again
//   PiecePeer.exe bench N      prints the formatter's mean write and read time of a 2,000-bead piece
// Values are printed as text that the C++ tests produce too: floats as their bits in hex.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Resolves the records by bare class name and the collections by generic name,
// whatever library the file names.
class BareNameBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        switch (typeName)
        {
            case "SimpleData": return typeof(SimpleData);
            case "FluorescentCombinedData": return typeof(FluorescentCombinedData);
            case "SerializableVector3": return typeof(SerializableVector3);
            case "SerializableColor32": return typeof(SerializableColor32);
            case "SerializableVector3Color32": return typeof(SerializableVector3Color32);
        }
        if (typeName.StartsWith("System.Collections.Generic.Dictionary`2["))
            return typeof(Dictionary<string, List<SerializableVector3Color32>>);
        if (typeName.StartsWith("System.Collections.Generic.KeyValuePair`2["))
            return typeof(KeyValuePair<string, List<SerializableVector3Color32>>);
        if (typeName.StartsWith("System.Collections.Generic.List`1["))
            return typeof(List<SerializableVector3Color32>);
        if (typeName.StartsWith("System.Collections.Generic.GenericEqualityComparer`1["))
            return EqualityComparer<string>.Default.GetType();
        return Type.GetType(typeName + ", " + assemblyName, true);
    }
}

static class PiecePeer
{
    static SerializableVector3 V(float x, float y, float z)
    {
        SerializableVector3 v;
        v.x = x; v.y = y; v.z = z;
        return v;
    }

    static SerializableColor32 C(int r, int g, int b, int a)
    {
        SerializableColor32 c;
        c.r = (byte)r; c.g = (byte)g; c.b = (byte)b; c.a = (byte)a;
        return c;
    }

    static float Coordinate(int i, int salt)
    {
        return (float)((i * 37 + salt * 11) % 61 - 30) * 0.35f + (float)(i % 7) / 100f;
    }

    static SimpleData Beads(int count)
    {
        var data = new SimpleData();
        data.pos = new SerializableVector3[count];
        data.colors = new SerializableColor32[count];
        for (int i = 0; i < count; i++)
        {
            data.pos[i] = V(Coordinate(i, 1), Coordinate(i, 2), (float)(i % 3) * -0.05f);
            data.colors[i] = C(i * 41 % 256, i * 17 % 256, 255 - i % 256, i % 5 == 0 ? 128 : 255);
        }
        data.offsetX = 0.5f;
        data.offsetY = -0.35f;
        return data;
    }

    // Groups every bead under a material name, keys in order of first use, as the game does.
    static void AddMap(SimpleData data, Func<int, string> materialOf)
    {
        var map = new Dictionary<string, List<SerializableVector3Color32>>();
        for (int i = 0; i < data.pos.Length; i++)
        {
            string key = materialOf(i);
            List<SerializableVector3Color32> list;
            if (!map.TryGetValue(key, out list))
            {
                list = new List<SerializableVector3Color32>();
                map.Add(key, list);
            }
            SerializableVector3Color32 entry;
            entry.serializableVector3 = data.pos[i];
            entry.serializableColor32 = data.colors[i];
            list.Add(entry);
        }
        data.fluroscentCombinedData = new FluorescentCombinedData();
        data.fluroscentCombinedData.combinedData = map;
    }

    static SortedDictionary<string, SimpleData> Cases()
    {
        var cases = new SortedDictionary<string, SimpleData>(StringComparer.Ordinal);
        cases["empty"] = Beads(0);

        var three = Beads(3);
        three.pos[0] = V(1.05f, -0.35f, -0.0f);
        three.pos[1] = V(float.Epsilon, 3.4028235e38f, 1e-7f);
        three.offsetX = 0.1f;
        three.offsetY = 12345.678f;
        cases["three"] = three;

        var ten = Beads(10);
        AddMap(ten, i => i == 3 ? "PearlGlow grün (Instance)" : "PearlDark (Instance)");
        cases["ten_fluorescent"] = ten;

        var many = Beads(600);
        AddMap(many, i => i < 5 ? "Glow A" : i % 6 == 0 ? "Glow B" : "Dark");
        cases["six_hundred"] = many;

        var keys = Beads(200);
        AddMap(keys, i => "Material " + (i % 100).ToString(CultureInfo.InvariantCulture));
        cases["hundred_keys"] = keys;

        var noKeys = Beads(2);
        noKeys.fluroscentCombinedData = new FluorescentCombinedData();
        noKeys.fluroscentCombinedData.combinedData = new Dictionary<string, List<SerializableVector3Color32>>();
        cases["empty_map"] = noKeys;

        var nullMap = Beads(1);
        nullMap.fluroscentCombinedData = new FluorescentCombinedData();
        cases["null_map"] = nullMap;
        return cases;
    }

    static string Bits(float f)
    {
        return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8");
    }

    static void Values(StringBuilder text, SerializableVector3 v, SerializableColor32 c)
    {
        text.Append(Bits(v.x)).Append(' ').Append(Bits(v.y)).Append(' ').Append(Bits(v.z)).Append(' ');
        text.Append(c.r).Append(' ').Append(c.g).Append(' ').Append(c.b).Append(' ').Append(c.a).Append('\n');
    }

    static string Describe(SimpleData data)
    {
        var text = new StringBuilder();
        text.Append("beads ").Append(data.pos.Length).Append(' ').Append(data.colors.Length).Append('\n');
        for (int i = 0; i < data.pos.Length; i++)
            Values(text, data.pos[i], data.colors[i]);
        text.Append("offset ").Append(Bits(data.offsetX)).Append(' ').Append(Bits(data.offsetY)).Append('\n');
        if (data.fluroscentCombinedData == null)
            text.Append("fluorescent null\n");
        else if (data.fluroscentCombinedData.combinedData == null)
            text.Append("map null\n");
        else
        {
            text.Append("map ").Append(data.fluroscentCombinedData.combinedData.Count).Append('\n');
            foreach (var pair in data.fluroscentCombinedData.combinedData)
            {
                text.Append("key ").Append(pair.Value.Count).Append(' ').Append(pair.Key).Append('\n');
                foreach (var entry in pair.Value)
                    Values(text, entry.serializableVector3, entry.serializableColor32);
            }
        }
        text.Append("hasTransparency ").Append(data.hasTransparency ? 1 : 0).Append('\n');
        return text.ToString();
    }

    static byte[] Write(SimpleData data)
    {
        using (var stream = new MemoryStream())
        {
            new BinaryFormatter().Serialize(stream, data);
            return stream.ToArray();
        }
    }

    static SimpleData Read(byte[] bytes)
    {
        var formatter = new BinaryFormatter();
        formatter.Binder = new BareNameBinder();
        using (var stream = new MemoryStream(bytes))
            return (SimpleData)formatter.Deserialize(stream);
    }

    static void WriteText(string path, string text)
    {
        File.WriteAllText(path, text, new UTF8Encoding(false));
    }

    static void Bench(int iterations)
    {
        var data = Beads(2000);
        AddMap(data, i => i % 10 == 0 ? "PearlGlow (Instance)" : "PearlDark (Instance)");
        byte[] bytes = Write(data);
        Read(bytes);
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < iterations; i++)
            Write(data);
        double writeNs = clock.Elapsed.TotalMilliseconds * 1e6 / iterations;
        clock.Restart();
        for (int i = 0; i < iterations; i++)
            Read(bytes);
        double readNs = clock.Elapsed.TotalMilliseconds * 1e6 / iterations;
        Console.WriteLine("bytes " + bytes.Length);
        Console.WriteLine("write_ns " + writeNs.ToString("F0", CultureInfo.InvariantCulture));
        Console.WriteLine("read_ns " + readNs.ToString("F0", CultureInfo.InvariantCulture));
    }

    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && args[0] == "write")
            {
                foreach (var pair in Cases())
                {
                    string stem = Path.Combine(args[1], pair.Key);
                    File.WriteAllBytes(stem + ".bytes", Write(pair.Value));
                    WriteText(stem + ".txt", Describe(pair.Value));
                }
                return 0;
            }
            if (args.Length >= 2 && args[0] == "dump")
            {
                for (int i = 1; i < args.Length; i++)
                {
                    SimpleData data = Read(File.ReadAllBytes(args[i]));
                    WriteText(args[i] + ".txt", Describe(data));
                    File.WriteAllBytes(args[i] + ".again", Write(data));
                }
                return 0;
            }
            if (args.Length == 2 && args[0] == "bench")
            {
                Bench(int.Parse(args[1], CultureInfo.InvariantCulture));
                return 0;
            }
            Console.Error.WriteLine("usage: PiecePeer.exe write DIR | dump FILE... | bench N");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
    }
}
