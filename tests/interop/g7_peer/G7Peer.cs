// Writes the invariant "G7" text of 32-bit floats, one "bits text" line each:
// first the values of a cases file (decimal text, or 0x and the bit pattern),
// then a fixed pseudo-random sweep, so that the formatter we compare with
// is the standard runtime's, not our reading of it.
using System;
using System.Globalization;
using System.IO;

static class G7Peer {
    static uint state = 2463534242;
    static TextWriter output;

    static uint Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    static void Print(float value) {
        uint bits = BitConverter.ToUInt32(BitConverter.GetBytes(value), 0);
        output.WriteLine(bits.ToString("X8") + " " + value.ToString("G7", CultureInfo.InvariantCulture));
    }

    static float FromBits(uint bits) {
        return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
    }

    static int Main(string[] args) {
        if (args.Length != 3) {
            Console.Error.WriteLine("usage: G7Peer CASES_FILE SWEEP_COUNT OUTPUT_FILE");
            return 2;
        }
        output = new StreamWriter(args[2]);
        foreach (string raw in File.ReadAllLines(args[0])) {
            string line = raw.Split('#')[0].Trim();
            if (line.Length == 0) {
                continue;
            }
            if (line.StartsWith("0x")) {
                Print(FromBits(uint.Parse(line.Substring(2), NumberStyles.HexNumber, CultureInfo.InvariantCulture)));
            } else {
                Print(float.Parse(line, NumberStyles.Float, CultureInfo.InvariantCulture));
            }
        }
        int count = int.Parse(args[1], CultureInfo.InvariantCulture);
        for (int i = 0; i < count; ++i) {
            // Board-sized values with few decimals, where rounding matters most, and any bit pattern.
            switch (i % 3) {
            case 0: Print((float)((int)(Next() % 2000001) - 1000000) / 1000.0f * 0.1f); break;
            case 1: Print(FromBits(Next())); break;
            default: Print((Next() / 4294967296.0f - 0.5f) * (float)Math.Pow(10, (int)(Next() % 24) - 12)); break;
            }
        }
        output.Close();
        return 0;
    }
}
