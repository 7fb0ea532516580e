// Multiplies the first texture by the luminance of the second.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec4 S;

float luminance(vec3 c)
{
	return dot(c, vec3(0.3, 0.59, 0.11));
}

void main()
{
	vec4 c = texture2D(Nb, m);
	c.rgb *= luminance(texture2D(Qb, Lb).rgb);
	gl_FragColor = c * S;
}
