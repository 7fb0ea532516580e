// Brightness v, contrast D and saturation H.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float v;
uniform float D;
uniform float H;
uniform vec4 S;

float luminance(vec3 c)
{
	return dot(c, vec3(0.3, 0.59, 0.11));
}

vec3 adjust(vec3 c)
{
	c = (c - 0.5) * D + 0.5 + v;
	return clamp(mix(vec3(luminance(c)), c, H), 0.0, 1.0);
}

void main()
{
	vec4 c = texture2D(Nb, m);
	gl_FragColor = vec4(adjust(c.rgb), c.a) * S;
}
