// Draws the luminance of a texture as grey, modulated by the drawing colour.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

float luminance(vec3 c)
{
	return dot(c, vec3(0.3, 0.59, 0.11));
}

void main()
{
	vec4 c = texture2D(Nb, m);
	gl_FragColor = vec4(vec3(luminance(c.rgb)), c.a) * S;
}
