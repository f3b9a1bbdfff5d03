#pragma once
// Names the puzzle template writer puts into templates: component types, their fields and the objects of
// the puzzle's tree. The components live in the game; when one of them renames a field, change it here.
namespace bundler::fields {

// Root "<puzzleUID>_Obj".
inline constexpr const char* kShardgram = "Shardgram";
inline constexpr const char* kShardgramConfiguration = "Configuration";
inline constexpr const char* kShardgramPiecesParent = "PuzzlePiecesParent";  // reference to the pieces' parent
inline constexpr const char* kShardgramEffectChanger = "MeshEffectChanger";  // reference to the picture's changer
inline constexpr const char* kDragAndRotate = "DragAndRotate";
inline constexpr const char* kCollider = "BoxCollider";
inline constexpr const char* kColliderCenter = "center";
inline constexpr const char* kColliderSize = "size";

// First child: the pieces' parent, one child per triangle.
inline constexpr const char* kPiecesParentName = "PuzzlePiecesParent";
inline constexpr const char* kPuzzlePiece = "PuzzlePiece";
inline constexpr const char* kPieceMeshFilter = "meshFilter";
inline constexpr const char* kPieceVertices = "Vertices";
inline constexpr const char* kPieceColors = "Colors";
inline constexpr const char* kPuzzlePieceRotation = "PuzzlePieceRotation";

// Second child: the whole picture, shown by the effects after a solve.
inline constexpr const char* kPictureName = "Picture";
inline constexpr const char* kMeshEffectChanger = "MeshEffectChanger";
inline constexpr const char* kChangerMeshFilter = "MeshFilter";
inline constexpr const char* kChangerMeshRenderer = "MeshRenderer";
inline constexpr const char* kChangerWireframe = "wireframeMaterial";
inline constexpr const char* kChangerUnframed = "unframedMaterial";
inline constexpr const char* kChangerGlare = "glareMaterial";
inline constexpr const char* kChangerPieceMaterial = "PolyPieceMaterial";

// Engine components on pieces and picture.
inline constexpr const char* kMeshFilter = "MeshFilter";
inline constexpr const char* kMeshFilterMesh = "mesh";
inline constexpr const char* kMeshRenderer = "MeshRenderer";
inline constexpr const char* kRendererMaterial = "sharedMaterial";

// The effect materials every pack bundle carries, and their shaders.
inline constexpr const char* kPieceMaterial = "PuzzlePieces";
inline constexpr const char* kWireframeMaterial = "PuzzleWireframe";
inline constexpr const char* kUnframedMaterial = "PuzzleUnframe";
inline constexpr const char* kGlareMaterial = "PuzzleGlare";

}  // namespace bundler::fields
