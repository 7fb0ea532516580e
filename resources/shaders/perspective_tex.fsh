// Draws a texture through the perspective homography Qc (texture coordinates to texture coordinates).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform mat3 Qc;
uniform vec4 S;

void main()
{
	vec3 p = Qc * vec3(m, 1.0);
	vec2 t = p.xy / p.z;
	if (t.x < 0.0 || t.y < 0.0 || t.x > 1.0 || t.y > 1.0)
		discard;
	gl_FragColor = texture2D(Nb, t) * S;
}
