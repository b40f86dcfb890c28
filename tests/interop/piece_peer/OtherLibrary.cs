// Gives the second build of the records another library version as well as another name.
[assembly: System.Reflection.AssemblyVersion("2.3.0.0")]
